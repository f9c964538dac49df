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
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
}

void ShellWindow::set_content(QWidget* content) { layout()->addWidget(content); }

void ShellWindow::emit_event(WindowEvent& event) {
  if (hook_) hook_(*this, event);
}

void ShellWindow::closeEvent(QCloseEvent* event) {
  WindowEvent window_event(WindowEvent::Kind::CloseRequested);
  emit_event(window_event);
  if (window_event.close_prevented()) {
    event->ignore();
  } else {
    event->accept();
  }
}

void ShellWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  WindowEvent window_event(WindowEvent::Kind::Resized);
  emit_event(window_event);
}

void ShellWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  WindowEvent window_event(WindowEvent::Kind::Moved);
  emit_event(window_event);
}

void ShellWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) {
    WindowEvent window_event(isActiveWindow() ? WindowEvent::Kind::Focused : WindowEvent::Kind::Unfocused);
    emit_event(window_event);
  }
}

}  // namespace quelmora::shell
