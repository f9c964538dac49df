#pragma once
// What the shell's lower parts (the page's bridge, the plugins) may ask of the running
// program, and no more. They include this header, never the Application that implements
// it, so that the shell's folders include each other one way only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "gateway/invoke_handler.h"
#include "shell/context/capabilities.h"

class QString;
class QWebEngineProfile;
class QWidget;

namespace quelmora::shell {

// Called exactly once per call, now or later (a dialog answers when it closes).
using Responder = std::function<void(Reply)>;

inline Reply ok_reply(const Json& value) { return {true, value.dump()}; }
inline Reply error_reply(std::string text) { return {false, std::move(text)}; }

// One call from a page: the command's name, its arguments and who sent it.
struct InvokeRequest {
  std::string command;
  Json args;
  Caller caller;
  // For a program command: how long its writes wait for another program's hold on the
  // data file, when shorter than the connection's own wait.
  std::optional<int> busy_wait_ms = std::nullopt;
};

class ShellHost {
 public:
  virtual ~ShellHost() = default;

  // Answers every call exactly once, on the window's thread: the program's own commands
  // run on the command worker in the order they arrive, shell commands here.
  virtual void invoke(const InvokeRequest& request, Responder respond) = 0;

  // The window of `label`, as a parent for dialogs; null when there is none.
  virtual QWidget* window_widget(std::string_view label) const = 0;
  virtual std::string product_name() const = 0;
  // The pages' web profile; null before the first window's page exists.
  virtual QWebEngineProfile* profile() const = 0;
  // A system notification with a title and a body.
  virtual void show_notification(const QString& title, const QString& body) = 0;
};

}  // namespace quelmora::shell
