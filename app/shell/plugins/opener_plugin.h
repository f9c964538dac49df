#pragma once
// Opens outside addresses with the system's default program. The page's links use it;
// its one command, "plugin:shell|open", takes only web and mail addresses, never a local
// path or a program. The page addresses the plugin as "shell", so that registered name
// stays; the code is named for what it does, which "shell" would not tell apart from
// the shell itself.

#include <QUrl>
#include <memory>

#include "shell/runtime/plugin.h"

namespace quelmora::shell {

bool open_external(const QUrl& url);

std::unique_ptr<Plugin> make_opener_plugin();

}  // namespace quelmora::shell
