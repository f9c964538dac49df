/*
 * Checks the page's dialog options, opens a Qt dialog on the main window and answers the page when
 * that dialog finishes. The options are read completely before a file dialog is created, so a bad
 * one is answered at once with an error. The responder then moves into the dialog's finished
 * handler, which outlives the call to handle().
 */
#include "shell/plugins/dialog_plugin.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

#include "shell/runtime/host.h"

namespace quelmora::shell {

namespace {

// A missing key and an explicit null both count as not given and yield an empty string; any other
// type than a string is an error naming the key.
Result<QString> optional_text(const Json& options, const char* key) {
  if (!options.contains(key) || options[key].is_null()) return QString();
  if (!options[key].is_string()) return Err{std::string("dialog option `") + key + "` must be a string"};
  return QString::fromStdString(options[key].get<std::string>());
}

Result<bool> optional_flag(const Json& options, const char* key) {
  if (!options.contains(key) || options[key].is_null()) return false;
  if (!options[key].is_boolean()) return Err{std::string("dialog option `") + key + "` must be a boolean"};
  return options[key].get<bool>();
}

// Turns each filter into Qt's form: name "ICS Calendar" with extensions "ics" and "ical" becomes
// "ICS Calendar (*.ics *.ical)". One malformed filter refuses the whole list.
Result<QStringList> read_filters(const Json& options) {
  QStringList filters;
  if (!options.contains("filters") || options["filters"].is_null()) return filters;
  const Json& list = options["filters"];
  if (!list.is_array()) return Err{std::string("dialog option `filters` must be a list")};
  for (const Json& filter : list) {
    if (!filter.is_object() || !filter.contains("name") || !filter["name"].is_string() ||
        !filter.contains("extensions") || !filter["extensions"].is_array()) {
      return Err{std::string("a dialog filter needs a `name` and a list of `extensions`")};
    }
    QStringList patterns;
    for (const Json& ext : filter["extensions"]) {
      if (!ext.is_string()) return Err{std::string("a filter's extensions must be strings")};
      const QString text = QString::fromStdString(ext.get<std::string>());
      // "*" stands for all files and stays as it is; with the prefix it would become "*.*".
      patterns << (text == "*" ? QStringLiteral("*") : QStringLiteral("*.") + text);
    }
    // Both values go in with a single arg() call, so a "%2" inside the filter's name is not taken
    // for a placeholder.
    filters << QStringLiteral("%1 (%2)").arg(QString::fromStdString(filter["name"].get<std::string>()),
                                             patterns.join(' '));
  }
  return filters;
}

QWidget* main_window(ShellHost& host) { return host.window_widget("main"); }

class DialogPlugin : public Plugin {
 public:
  std::string name() const override { return "dialog"; }

  // True means the command belongs to this plugin and has been or will be answered, errors
  // included. On false `respond` must be left untouched, because Application::invoke then uses it
  // for the not-supported reply.
  bool handle(ShellHost& host, std::string_view command, const Json& args, Responder& respond) override {
    if (command == "open" || command == "save") {
      auto options = read_file_dialog_options(args);
      if (!options) {
        respond(error_reply(options.error()));
        return true;
      }
      show_file_dialog(host, command == "save", *options, std::move(respond));
      return true;
    }
    if (command == "message") {
      show_message(host, args, std::move(respond));
      return true;
    }
    return false;
  }

 private:
  // Window-modal and asynchronous: the page's promise settles when the dialog closes,
  // and the event loop (other calls, the tray) keeps running meanwhile.
  static void show_file_dialog(ShellHost& host, bool save, const FileDialogOptions& options, Responder respond) {
    auto* dialog = new QFileDialog(main_window(host), options.title);
    // Nothing here keeps the pointer: the dialog deletes itself once closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    if (save) {
      dialog->setAcceptMode(QFileDialog::AcceptSave);
      // AnyFile lets the user type a name that does not exist yet.
      dialog->setFileMode(QFileDialog::AnyFile);
    } else if (options.directory) {
      dialog->setFileMode(QFileDialog::Directory);
      dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
      dialog->setFileMode(options.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (!options.name_filters.isEmpty()) dialog->setNameFilters(options.name_filters);
    dialog->setDirectory(file_dialog_folder(options.default_path));
    // Resolved against the home folder just as file_dialog_folder() does it, so folder and name
    // fit together: for "plans/june.ics" the dialog opens in the home folder's "plans" with
    // "june.ics" filled in. An existing folder supplies no name.
    const QFileInfo named(QDir(QDir::homePath()), options.default_path);
    if (!options.default_path.isEmpty() && !named.isDir()) dialog->selectFile(named.fileName());
    // Fixes the shape of the reply: a list when several files were allowed, even if one was
    // picked, otherwise a single string.
    const bool many = !save && options.multiple && !options.directory;
    // `finished` comes on cancel as well as on accept, so the page gets its answer either way; a
    // cancelled dialog answers null.
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, many, respond](int result) {
      const QStringList files = dialog->selectedFiles();
      if (result != QDialog::Accepted || files.isEmpty()) {
        respond(ok_reply(nullptr));
        return;
      }
      if (!many) {
        respond(ok_reply(files.front().toStdString()));
        return;
      }
      Json list = Json::array();
      for (const QString& file : files) list.push_back(file.toStdString());
      respond(ok_reply(list));
    });
    dialog->open();
  }

  static void show_message(ShellHost& host, const Json& args, Responder respond) {
    // Laxer than the file dialogs: a value of the wrong type reads as empty instead of being
    // refused.
    const auto text = [&](const char* key) {
      return args.contains(key) && args[key].is_string() ? QString::fromStdString(args[key].get<std::string>())
                                                          : QString();
    };
    const QString kind = text("kind");
    // An unknown or absent kind is shown as information.
    const QMessageBox::Icon icon = kind == "error"     ? QMessageBox::Critical
                                   : kind == "warning" ? QMessageBox::Warning
                                                       : QMessageBox::Information;
    const QString title = text("title").isEmpty() ? QString::fromStdString(host.product_name())
                                                  : text("title");
    auto* box = new QMessageBox(icon, title, text("message"), QMessageBox::Ok, main_window(host));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // There is just the OK button, so the result code says nothing and closing the box by other
    // means gets the same null reply.
    QObject::connect(box, &QMessageBox::finished, box, [respond](int) { respond(ok_reply(nullptr)); });
    box->open();
  }
};

}  // namespace

// With an existing folder "plans" in the home folder, both "plans" and "plans/june.ics" give that
// folder. A path that is not an existing folder is taken for a file, and its parent is returned;
// an absolute path ignores the home folder.
QString file_dialog_folder(const QString& default_path) {
  const QString home = QDir::homePath();
  if (default_path.isEmpty()) return home;
  const QFileInfo info(QDir(home), default_path);
  return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

Result<FileDialogOptions> read_file_dialog_options(const Json& args) {
  FileDialogOptions out;
  // Absent options are no error: the dialog opens with the defaults.
  if (!args.contains("options") || args["options"].is_null()) return out;
  const Json& options = args["options"];
  if (!options.is_object()) return Err{std::string("dialog `options` must be an object")};

  // Each result is tested before it is dereferenced further down, and the first bad option decides
  // the error text.
  auto multiple = optional_flag(options, "multiple");
  if (!multiple) return Err{multiple.error()};
  auto directory = optional_flag(options, "directory");
  if (!directory) return Err{directory.error()};
  auto title = optional_text(options, "title");
  if (!title) return Err{title.error()};
  auto default_path = optional_text(options, "defaultPath");
  if (!default_path) return Err{default_path.error()};
  auto filters = read_filters(options);
  if (!filters) return Err{filters.error()};

  out.multiple = *multiple;
  out.directory = *directory;
  out.title = *title;
  out.default_path = *default_path;
  out.name_filters = *filters;
  return out;
}

std::unique_ptr<Plugin> make_dialog_plugin() { return std::make_unique<DialogPlugin>(); }

}  // namespace quelmora::shell
