#include "shell/runtime/window_events.h"

#include <QSystemTrayIcon>

#include "shell/runtime/application.h"
#include "shell/runtime/shell_window.h"

namespace quelmora::shell {

bool tray_reachable(const Application& app) {
  const auto* icon = qobject_cast<const QSystemTrayIcon*>(app.tray());
  return icon && icon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

void on_window_event(Application& app, ShellWindow& window, WindowEvent& event) {
  if (event.kind() != WindowEvent::Kind::CloseRequested) return;
  handle_close_request(app, window, event, tray_reachable(app));
}

void handle_close_request(Application& app, ShellWindow& window, WindowEvent& event, bool tray_is_reachable) {
  // The window then shows what the end waits for and the way to end without it; hidden,
  // with no tray to bring it back, the program would wait unseen.
  if (app.waiting_for_saves()) {
    event.prevent_close();
    return;
  }
  window.hide();
  event.prevent_close();
  // The window stays (hidden) while the program ends in order, like "종료" in the tray.
  if (!tray_is_reachable) app.quit(0);
}

}  // namespace quelmora::shell
