/*
 * Frames the page edge to edge in a top-level window and lets the hook, called synchronously,
 * decide whether a close request goes through.
 */
#include "shell/runtime/shell_window.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace quelmora::shell {

ShellWindow::ShellWindow(const WindowConfig& config, EventHook hook)
    : label_(config.label), hook_(std::move(hook)) {
  setWindowTitle(QString::fromStdString(config.title));
  setMinimumSize(config.min_width, config.min_height);
  // No move(): the window manager picks the position, as for any new window.
  resize(config.width, config.height);
  // Passing `this` installs the layout on the window, which owns it; set_content relies on finding
  // it through layout().
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
}

void ShellWindow::set_content(QWidget* content) { layout()->addWidget(content); }

void ShellWindow::closeEvent(QCloseEvent* event) {
  WindowEvent window_event(WindowEvent::Kind::CloseRequested);
  // Calling an empty std::function would throw, hence the test.
  if (hook_) hook_(*this, window_event);
  if (window_event.close_prevented()) {
    event->ignore();
  } else {
    event->accept();
  }
}

}  // namespace quelmora::shell
