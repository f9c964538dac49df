#include "shell/runtime/window_events.h"

#include "shell/runtime/shell_window.h"

namespace quelmora::shell {

void on_window_event(ShellWindow& window, WindowEvent& event) {
  if (event.kind() != WindowEvent::Kind::CloseRequested) return;
  window.hide();
  event.prevent_close();
}

}  // namespace quelmora::shell
