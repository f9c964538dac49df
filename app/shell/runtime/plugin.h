#pragma once
// A shell plugin answers the shell commands of one part ("plugin:<name>|<command>").

#include <functional>
#include <string>
#include <string_view>

#include "shell/runtime/host.h"

namespace quelmora::shell {

class Plugin {
 public:
  virtual ~Plugin() = default;

  virtual std::string name() const = 0;

  // Once the window and its web profile exist, before the page loads.
  virtual void attach(ShellHost& host) { (void)host; }

  // False when `command` is none of this plugin's; `respond` is then left untouched.
  virtual bool handle(ShellHost& host, std::string_view command, const Json& args, Responder& respond) = 0;
};

}  // namespace quelmora::shell
