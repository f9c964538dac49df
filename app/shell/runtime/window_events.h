#pragma once

#include "shell/runtime/events.h"

namespace quelmora::shell {

class Application;
class ShellWindow;

// Whether a hidden window can be brought back: the program's tray icon is shown on a
// tray that the desktop has.
bool tray_reachable(const Application& app);

// Closing a window hides it, and the program lives on in the tray; with no tray on the
// desktop nothing could show it again, so closing then quits.
void on_window_event(Application& app, ShellWindow& window, WindowEvent& event);

// The close request with the tray's presence given, so each case can be tried.
void handle_close_request(Application& app, ShellWindow& window, WindowEvent& event, bool tray_is_reachable);

}  // namespace quelmora::shell
