#pragma once
// A shell plugin answers the shell commands of one part ("plugin:<name>|<command>").

#include <functional>
#include <string>
#include <string_view>

#include "gateway/invoke_handler.h"

namespace quelmora::shell {

class Application;

// Called exactly once per call, now or later (a dialog answers when it closes).
using Responder = std::function<void(Reply)>;

class Plugin {
 public:
  virtual ~Plugin() = default;

  virtual std::string name() const = 0;

  // Once the window and its web profile exist, before the page loads.
  virtual void attach(Application& app) { (void)app; }

  // False when `command` is none of this plugin's; `respond` is then left untouched.
  virtual bool handle(Application& app, std::string_view command, const Json& args, Responder& respond) = 0;
};

inline Reply ok_reply(const Json& value) { return {true, value.dump()}; }
inline Reply error_reply(std::string text) { return {false, std::move(text)}; }

}  // namespace quelmora::shell
