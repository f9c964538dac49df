/*
 * Lets a test drive the shell over standard input and watch it over standard output when the
 * environment switches this on. A socket notifier collects input in a buffer, cuts it into lines
 * and passes each non-empty one to perform, which acts on the window or calls the tray handlers
 * and then reports the window state. Failure notices and test observer events go out through the
 * same line writer.
 */
#include "shell/testing/e2e_control.h"

#include <unistd.h>

#include <QMenu>
#include <QMessageBox>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/runtime/application.h"
#include "shell/runtime/failure_notice.h"
#include "shell/tray/tray.h"

namespace quelmora::shell {

namespace {

bool control_enabled() {
  const char* flag = std::getenv("QUELMORA_E2E_CONTROL");
  return flag && std::string(flag) == "1";
}

void emit_line(const Json& event) {
  const std::string line = "quelmora-e2e " + event.dump() + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  // Standard output is fully buffered when it is a pipe, so without the flush the reader could
  // wait for a line already written.
  std::fflush(stdout);
}

Json window_state(Application& app) {
  ShellWindow* window = app.get_window("main");
  if (!window) return Json{{"event", "window"}, {"exists", false}};
  // The cast gives null for a missing tray, and trayMenu is then false.
  const auto* tray = qobject_cast<const TrayIcon*>(app.tray());
  return Json{{"event", "window"},
              {"exists", true},
              {"title", window->windowTitle().toStdString()},
              {"visible", window->isVisible()},
              {"minimized", window->isMinimized()},
              {"active", window->isActiveWindow()},
              {"width", window->width()},
              {"height", window->height()},
              {"minWidth", window->minimumWidth()},
              {"minHeight", window->minimumHeight()},
              {"trayMenu", tray && tray->menu()->isVisible()}};
}

void perform(Application& app, const std::string& line) {
  if (line == "close") {
    if (auto* window = app.get_window("main")) window->close();
  } else if (line == "tray-double-click") {
    handle_tray_click(app, TrayEvent{TrayEvent::Kind::DoubleClick, MouseButton::Left});
  } else if (line == "tray-left-press") {
    if (auto* tray = qobject_cast<TrayIcon*>(app.tray())) emit tray->activated(QSystemTrayIcon::Trigger);
  } else if (line.starts_with("tray-menu ")) {
    // The prefix with its space is ten characters long, so "tray-menu abc" passes the id "abc".
    handle_tray_menu(app, MenuEvent{line.substr(10)});
    if (app.quitting()) return;  // the program is ending; nothing more to report
  } else if (line == "hide") {
    // As the desktop may hide a window (another program, a workspace switch).
    if (auto* window = app.get_window("main")) window->hide();
  } else if (line == "minimize") {
    if (auto* window = app.get_window("main")) window->showMinimized();
  } else if (line != "window") {
    emit_line(Json{{"event", "error"}, {"text", "unknown control command: " + line}});
    return;
  }
  emit_line(window_state(app));
}

}  // namespace

void report_failure_notices_from_environment() {
  if (!control_enabled()) return;
  set_failure_notice_shown([](QMessageBox& box) {
    // Reported before the box is accepted, since accepting hides it and visible would then read
    // false.
    emit_line(Json{{"event", "failure-notice"},
                   {"title", box.windowTitle().toStdString()},
                   {"text", box.text().toStdString()},
                   {"visible", box.isVisible()}});
    box.accept();
  });
}

void attach_e2e_control_from_environment(Application& app) {
  if (!control_enabled()) return;

  app.set_test_observer(&emit_line);
  auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
  // Shared with the handler, which outlives this function; it keeps an unfinished line between
  // reads.
  auto buffer = std::make_shared<std::string>();
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [&app, notifier, buffer] {
    char chunk[512];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n <= 0) {
      // At end of input the descriptor stays readable, so the notifier would keep firing if left
      // enabled.
      notifier->setEnabled(false);
      return;
    }
    buffer->append(chunk, static_cast<std::size_t>(n));
    std::size_t end;
    // One read may bring part of a line or several: "clo" followed by "se\nhide\n" runs close,
    // then hide.
    while ((end = buffer->find('\n')) != std::string::npos) {
      std::string line = buffer->substr(0, end);
      buffer->erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) perform(app, line);
    }
  });
}

}  // namespace quelmora::shell
