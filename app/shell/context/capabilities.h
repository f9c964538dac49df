#pragma once
// Which of the shell's own commands ("plugin:<part>|<command>") the page may call.
// The program's own commands need no grant; every shell command needs one.

#include <string>
#include <string_view>
#include <vector>

namespace quelmora::shell {

struct Grant {
  std::string command;         // "plugin:dialog|open"
  std::string window_pattern;  // label of the window allowed to call it
  bool own_page_only = true;   // refused for anything but the embedded page
};

// Who is calling: the window the page sits in, and whether the document is the
// program's own embedded page.
struct Caller {
  std::string window_label;
  bool own_page = false;
};

class CapabilityAuthority {
 public:
  CapabilityAuthority() = default;
  explicit CapabilityAuthority(std::vector<Grant> grants);

  bool allows(std::string_view command, const Caller& caller) const;
  const std::vector<Grant>& grants() const { return grants_; }

 private:
  std::vector<Grant> grants_;
};

// The granted commands, by part, each for the window "main" and the embedded page only.
std::vector<Grant> default_grants();

bool is_shell_command(std::string_view command);

// "plugin:dialog|open" -> {"dialog", "open"}; empty parts when the key is malformed.
struct ShellCommandKey {
  std::string part;
  std::string command;
};
ShellCommandKey split_shell_command(std::string_view command);

std::string not_allowed_text(std::string_view command);
std::string not_supported_text(std::string_view command);

}  // namespace quelmora::shell
