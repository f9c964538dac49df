#pragma once
// Tells a double-click on the tray icon from a single press. The menu that a single
// press opens grabs the mouse, so a second press would never reach the icon if the
// menu opened at once: a press therefore waits the system's double-click interval
// before it counts as a single one.

#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

#include "shell/runtime/events.h"

namespace quelmora::shell {

class TrayClickSorter {
 public:
  // Receives a single press (Click) once the interval has passed without a second
  // press of the same button, or a DoubleClick at the second press.
  using Sorted = std::function<void(const TrayEvent&)>;

  TrayClickSorter(std::chrono::milliseconds interval, Sorted sorted);

  void press(MouseButton button);
  // The platform recognised the double-click itself.
  void double_click(MouseButton button);

  bool waiting() const { return pending_.has_value(); }

 private:
  void settle();

  QTimer timer_;
  std::optional<MouseButton> pending_;
  Sorted sorted_;
};

}  // namespace quelmora::shell
