#pragma once

#include "shell/runtime/events.h"

namespace quelmora::shell {

class ShellWindow;

// Closing a window only hides it: the program lives on in the tray.
void on_window_event(ShellWindow& window, WindowEvent& event);

}  // namespace quelmora::shell
