#pragma once
// The events the shell hands to the program's hooks. They carry only what the hooks
// look at, so tests can build them by hand; events no hook reacts to (resizing, moving,
// focus, the pointer passing over the tray icon) are not reported at all.

#include <string>

namespace quelmora::shell {

class WindowEvent {
 public:
  enum class Kind { CloseRequested };

  explicit WindowEvent(Kind kind) : kind_(kind) {}
  Kind kind() const { return kind_; }

  // The window stays open.
  void prevent_close() { close_prevented_ = true; }
  bool close_prevented() const { return close_prevented_; }

 private:
  Kind kind_;
  bool close_prevented_ = false;
};

enum class MouseButton { Left, Right, Middle };

// A Click is one press of the button, sorted from the start of a double-click.
struct TrayEvent {
  enum class Kind { Click, DoubleClick };
  Kind kind = Kind::Click;
  MouseButton button = MouseButton::Left;
};

struct MenuEvent {
  std::string id;
};

}  // namespace quelmora::shell
