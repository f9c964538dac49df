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

std::unique_ptr<Plugin> make_dialog_plugin();

}  // namespace quelmora::shell
