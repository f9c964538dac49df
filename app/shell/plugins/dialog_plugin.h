#pragma once
// "plugin:dialog|open", "|save" and "|message" on the system's native dialogs.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "shell/runtime/plugin.h"

namespace quelmora::shell {

struct FileDialogOptions {
  bool multiple = false;
  bool directory = false;
  QString title;
  QString default_path;
  QStringList name_filters;  // "ICS Calendar (*.ics)"
};

// Reads the page's `options`; wrong types are refused with a clear text rather than
// guessed at.
Result<FileDialogOptions> read_file_dialog_options(const Json& args);

// The folder a file dialog opens in: the one `default_path` names or holds (a relative
// path is taken from the user's home folder), else the home folder itself. The working
// folder is the program's own, beside its data, and no place to offer.
QString file_dialog_folder(const QString& default_path);

std::unique_ptr<Plugin> make_dialog_plugin();

}  // namespace quelmora::shell
