// The dialog plugin's answers as the page's file dialogs receive them: the chosen path,
// a list when several files were asked for, and null whenever the user cancels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "shell/plugins/dialog_plugin.h"
#include "shell/web/shell_page.h"
#include "support.h"

namespace quelmora::shell {
namespace {

namespace fs = std::filesystem;

// Drives the dialog commands through a real application and real Qt widgets. A test sends a
// command, which returns while its dialog is still open, finds that dialog among the top-level
// windows, accepts or rejects it from code and then reads the reply. Closed dialogs wait for a
// deferred deletion that the tests trigger by hand. The last two tests need no application: one
// inspects the prompt dialog, the other reads options from JSON.
template <typename Dialog>
Dialog* open_dialog() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // Hidden dialogs are skipped, because a closed one can still be in the list until its deferred
    // deletion has run.
    if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

// Qt leaves deferred deletions to the event loop; this runs them now. The null receiver means the
// pending deletions of all objects, not of one dialog.
void drop_closed_dialogs() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Counts the answers beside keeping the last one, so a dialog that answered twice would show as 2
// instead of quietly replacing its first reply.
struct Call {
  std::optional<Reply> answer;
  int answers = 0;
};

// Sends the command as the main window's own page, the caller that the grants allow. The callback
// writes into call by reference, so call must live until the answer has come.
void start(Application& app, const std::string& command, const Json& args, Call& call) {
  app.invoke(InvokeRequest{command, args, Caller{"main", true}}, [&call](Reply reply) {
    ++call.answers;
    call.answer = std::move(reply);
  });
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = testing::make_app_with_main_window();
    calendar = dir.path() / "day.ics";
    testing::write_file(calendar, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
  }
  // A test that stopped at a failed assertion may leave its dialog open. close() hides it, so
  // open_dialog no longer finds it and the loop ends. This happens before the members go, while
  // the application still exists.
  void TearDown() override {
    while (QWidget* left = open_dialog<QDialog>()) left->close();
    drop_closed_dialogs();
  }

  // Members are destroyed in reverse order, so the application goes first and the folder with its
  // files last.
  testing::TempDir dir;
  fs::path calendar;
  std::unique_ptr<Application> app;
};

TEST_F(DialogTest, FileDialogsAnswerThePathTheListOrNull) {
  const Json ics_filter = Json::array({Json{{"name", "ICS Calendar"}, {"extensions", Json::array({"ics"})}}});
  const Json json_filter = Json::array({Json{{"name", "JSON"}, {"extensions", Json::array({"json"})}}});
  const std::string chosen_export = (dir.path() / "quelmora-backup.json").string();
  struct Case {
    const char* name;
    const char* command;
    Json options;
    std::optional<std::string> pick;  // accept with this file; nullopt cancels
    Json expected;
    QStringList filters;
  };
  // The shape of the answer follows the request, not the number of files picked: the same calendar
  // file comes back as a plain string with multiple false and as a list of one with multiple true.
  // Cancelling gives null in either case.
  const std::vector<Case> cases = {
      {"import cancelled", "plugin:dialog|open", Json{{"filters", ics_filter}, {"multiple", false}}, std::nullopt,
       nullptr, {"ICS Calendar (*.ics)"}},
      {"import chosen", "plugin:dialog|open", Json{{"filters", ics_filter}, {"multiple", false}}, calendar.string(),
       calendar.string(), {"ICS Calendar (*.ics)"}},
      {"attachments: one file still comes as a list", "plugin:dialog|open", Json{{"multiple", true}},
       calendar.string(), Json::array({calendar.string()}), {}},
      {"attachments cancelled", "plugin:dialog|open", Json{{"multiple", true}}, std::nullopt, nullptr, {}},
      {"export cancelled", "plugin:dialog|save", Json{{"filters", json_filter}, {"defaultPath", chosen_export}},
       std::nullopt, nullptr, {"JSON (*.json)"}},
      {"export chosen", "plugin:dialog|save", Json{{"filters", json_filter}, {"defaultPath", chosen_export}},
       chosen_export, chosen_export, {"JSON (*.json)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Call call;
    start(*app, c.command, Json{{"options", c.options}}, call);
    EXPECT_EQ(call.answers, 0) << "the answer waits for the dialog";
    QFileDialog* dialog = open_dialog<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    // Rows without filters leave the dialog its own default list, which is not compared.
    if (!c.filters.isEmpty()) {
      EXPECT_EQ(dialog->nameFilters(), c.filters);
    }
    if (c.pick) {
      dialog->selectFile(QString::fromStdString(*c.pick));
      // accept is protected in QFileDialog but public in QDialog, hence the cast; being virtual,
      // it still runs the file dialog's version.
      static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept checks the choice
    } else {
      dialog->reject();
    }
    drop_closed_dialogs();
    // Counted after the dialog has been deleted, so its destruction must not send a second answer.
    ASSERT_EQ(call.answers, 1);
    // A cancelled dialog is a successful call whose value is null, not a failed one.
    ASSERT_TRUE(call.answer->ok) << call.answer->text;
    EXPECT_EQ(Json::parse(call.answer->text), c.expected);
  }
}

TEST_F(DialogTest, SaveOffersTheDefaultName) {
  Call call;
  start(*app, "plugin:dialog|save", Json{{"options", Json{{"defaultPath", "quelmora-backup.csv"}}}}, call);
  QFileDialog* dialog = open_dialog<QFileDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
  ASSERT_EQ(dialog->selectedFiles().size(), 1);
  // Only the name is compared here; the folder depends on the user's home, which the next test
  // sets for itself.
  EXPECT_EQ(QFileInfo(dialog->selectedFiles().front()).fileName(), "quelmora-backup.csv");
  dialog->reject();
  ASSERT_EQ(call.answers, 1);
  EXPECT_EQ(call.answer->text, "null");
}

// The working folder is the program's own, beside its data; the dialogs start in the
// user's home folder instead, and a save still offers the name the page gave.
TEST_F(DialogTest, FileDialogsStartInTheHomeFolder) {
  const fs::path home = dir.path() / "home";
  const fs::path program = dir.path() / "program";
  fs::create_directories(home / "exports");
  fs::create_directories(program / "data");
  // Puts the working folder and HOME back on every way out, including a failed assertion. Both
  // belong to the whole process, so later tests would otherwise run with this one's values.
  struct Restore {
    // Read when the object is made, so it must be declared before the two lines below that change
    // the settings.
    QByteArray home = qgetenv("HOME");
    fs::path cwd = fs::current_path();
    ~Restore() {
      fs::current_path(cwd);
      qputenv("HOME", home);
    }
  } restore;
  qputenv("HOME", QByteArray::fromStdString(home.string()));
  // Home and working folder now differ, so a dialog that started in the working folder would be
  // caught.
  fs::current_path(program);
  const QString home_text = QString::fromStdString(home.string());
  struct Case {
    const char* command;
    Json options;
    QString folder;
    QString file;  // the name offered, or empty
  };
  // A bare name is placed in the home folder. "exports" names the folder made above, so the dialog
  // opens inside it and offers no name. A full path is split into its folder and its file name.
  const std::vector<Case> cases = {
      {"plugin:dialog|open", Json{{"multiple", true}}, home_text, ""},
      {"plugin:dialog|open", Json{{"filters", Json::array({Json{{"name", "ICS Calendar"},
                                                                {"extensions", Json::array({"ics"})}}})}},
       home_text, ""},
      {"plugin:dialog|save", Json{{"defaultPath", "quelmora-backup.json"}}, home_text, "quelmora-backup.json"},
      {"plugin:dialog|save", Json{{"defaultPath", "quelmora-backup.csv"}}, home_text, "quelmora-backup.csv"},
      {"plugin:dialog|save", Json{{"defaultPath", "exports"}}, home_text + "/exports", ""},
      {"plugin:dialog|save", Json{{"defaultPath", (home / "exports" / "b.json").string()}}, home_text + "/exports",
       "b.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.dump());
    Call call;
    start(*app, c.command, Json{{"options", c.options}}, call);
    QFileDialog* dialog = open_dialog<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->directory().absolutePath().toStdString(), c.folder.toStdString());
    if (!c.file.isEmpty()) {
      ASSERT_EQ(dialog->selectedFiles().size(), 1);
      EXPECT_EQ(dialog->selectedFiles().front().toStdString(), (c.folder + "/" + c.file).toStdString());
    }
    dialog->reject();
    drop_closed_dialogs();
    EXPECT_EQ(call.answers, 1);
  }
}

TEST_F(DialogTest, BadOptionsAreRefusedWithoutADialog) {
  Call call;
  start(*app, "plugin:dialog|open", Json{{"options", Json{{"multiple", "yes"}}}}, call);
  // The refusal arrives within the call itself, with nothing to close first, and its text is a
  // plain sentence, not JSON.
  ASSERT_EQ(call.answers, 1);
  EXPECT_FALSE(call.answer->ok);
  EXPECT_EQ(call.answer->text, "dialog option `multiple` must be a boolean");
  EXPECT_EQ(open_dialog<QFileDialog>(), nullptr);
}

TEST_F(DialogTest, MessageAnswersWhenClosed) {
  Call call;
  // Unlike the file dialogs, the message stands at the top level of the arguments, not under
  // "options". No title is given, so the window shows the product name.
  start(*app, "plugin:dialog|message", Json{{"message", "비밀번호가 올바르지 않습니다"}}, call);
  // The reply is held back until the box is closed, so the page can wait for the user to have seen
  // it.
  EXPECT_EQ(call.answers, 0);
  QMessageBox* box = open_dialog<QMessageBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QString::fromUtf8("비밀번호가 올바르지 않습니다"));
  EXPECT_EQ(box->windowTitle(), "Quelmora");
  box->accept();
  ASSERT_EQ(call.answers, 1);
  EXPECT_TRUE(call.answer->ok);
}

TEST(PagePrompt, TheAccessWordIsMaskedWhileTyped) {
  // Made without a parent, so the test owns the dialog and must delete it. It is never shown; its
  // properties are read directly.
  std::unique_ptr<QInputDialog> dialog(
      make_prompt_dialog(nullptr, QString::fromUtf8("관리자 비밀번호를 입력하세요"), QString()));
  EXPECT_EQ(dialog->windowTitle(), "Quelmora");
  EXPECT_EQ(dialog->labelText(), QString::fromUtf8("관리자 비밀번호를 입력하세요"));
  EXPECT_EQ(dialog->inputMode(), QInputDialog::TextInput);
  EXPECT_EQ(dialog->textEchoMode(), QLineEdit::Password);
  dialog->setTextValue("admin");
  // The dialog's setting is one thing, the field the user types into another, so the line edit
  // itself is checked too.
  const auto* field = dialog->findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->echoMode(), QLineEdit::Password);
  // Masking changes only what is displayed; the value read back is the text as entered.
  EXPECT_EQ(dialog->textValue(), "admin");
}

TEST(DialogOptions, ReadFromThePage) {
  const auto options = read_file_dialog_options(Json::parse(R"({"options":{
      "multiple": false, "title": "가져오기", "defaultPath": "quelmora-backup.json",
      "filters": [{"name": "ICS Calendar", "extensions": ["ics"]}, {"name": "All", "extensions": ["*"]}]}})"));
  ASSERT_TRUE(options) << options.error();
  EXPECT_FALSE(options->multiple);
  EXPECT_FALSE(options->directory);
  EXPECT_EQ(options->title, QString::fromUtf8("가져오기"));
  EXPECT_EQ(options->default_path, "quelmora-backup.json");
  // The page gives bare extensions and Qt wants patterns in brackets after the name: "ics" becomes
  // "(*.ics)" and "*" becomes "(*)".
  EXPECT_EQ(options->name_filters, QStringList({"ICS Calendar (*.ics)", "All (*)"}));

  // Absent options, null options and a null field all mean that nothing was chosen, so reading
  // them succeeds.
  EXPECT_TRUE(read_file_dialog_options(Json::object()));
  EXPECT_TRUE(read_file_dialog_options(Json{{"options", nullptr}}));
  EXPECT_TRUE(read_file_dialog_options(Json::parse(R"({"options":{"multiple":true,"directory":null}})"))->multiple);

  // One bad value refuses the whole set, even deep inside a filter, as with the number 1 among the
  // extensions.
  for (const char* bad : {R"({"options":3})", R"({"options":{"multiple":"yes"}})", R"({"options":{"title":1}})",
                          R"({"options":{"filters":{}}})", R"({"options":{"filters":[{"name":"x"}]}})",
                          R"({"options":{"filters":[{"name":"x","extensions":[1]}]}})"}) {
    EXPECT_FALSE(read_file_dialog_options(Json::parse(bad))) << bad;
  }
}

}  // namespace
}  // namespace quelmora::shell
