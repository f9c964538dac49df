#pragma once
// The "shell" plugin: opens outside addresses with the system's default program. The
// page's links use it; its one command, "plugin:shell|open", takes only web and mail
// addresses, never a local path or a program.

#include <QUrl>
#include <memory>

#include "shell/runtime/plugin.h"

namespace quelmora::shell {

bool open_external(const QUrl& url);

std::unique_ptr<Plugin> make_opener_plugin();

}  // namespace quelmora::shell
