#pragma once
// A top-level window of the shell, known by its label. Every close request goes through
// the program's window-event hook first, which may keep the window open.

#include <QWidget>
#include <functional>
#include <string>

#include "shell/context/app_context.h"
#include "shell/runtime/events.h"

namespace quelmora::shell {

class ShellWindow : public QWidget {
  Q_OBJECT
 public:
  using EventHook = std::function<void(ShellWindow&, WindowEvent&)>;

  ShellWindow(const WindowConfig& config, EventHook hook);

  const std::string& label() const { return label_; }
  void set_content(QWidget* content);  // takes ownership

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::string label_;
  EventHook hook_;
};

}  // namespace quelmora::shell
