#pragma once
// Opens outside addresses with the system's default program. The page's links use it;
// its one command, "plugin:shell|open", takes only web and mail addresses, never a local
// path or a program. The page addresses the plugin as "shell", so that registered name
// stays; the code is named for what it does, which "shell" would not tell apart from
// the shell itself.

#include <QUrl>
#include <functional>
#include <memory>

#include "shell/runtime/plugin.h"

namespace quelmora::shell {

// What the system's program gets for an outside address. A mail link is rebuilt from its
// recipients, subject and body alone: the mail program would take any other field too,
// and some attach a local file by its path (attach=/etc/passwd) or add hidden recipients.
// A recipient or a subject holding a control character is left out: the mail program
// writes both into the message's header lines, where a line break starts a header of the
// link's choosing (Bcc:). The body keeps its line breaks. Other addresses pass unchanged.
QUrl address_to_open(const QUrl& url);

// Hands a web or mail address, as address_to_open() makes it, to the system's program;
// false when refused.
bool open_external(const QUrl& url);

// What open_external() hands the address to: QDesktopServices::openUrl, unless a test
// puts another in its place (an empty one puts it back).
using SystemOpener = std::function<bool(const QUrl&)>;
void set_system_opener(SystemOpener opener);

std::unique_ptr<Plugin> make_opener_plugin();

}  // namespace quelmora::shell
