// Which shell commands a caller may run: the window and the page it comes from, and how
// a command's key reads.
#include <gtest/gtest.h>

#include <vector>

#include "shell/context/capabilities.h"

namespace quelmora::shell {
namespace {

// Runs the default grants against a table of commands and callers, then checks how a command key
// is cut in two. A call passes only with a granted command, the window "main" and the program's
// own page together.
TEST(Capabilities, AllowedOnlyForTheMainWindowsOwnPage) {
  const CapabilityAuthority authority(default_grants());
  struct Case {
    const char* command;
    Caller caller;
    bool allowed;
  };
  // The third and fourth rows change only the window or the page of the first, so each condition
  // is seen to refuse alone. The last row shows that case counts.
  const std::vector<Case> cases = {
      {"plugin:dialog|open", {"main", true}, true},
      {"plugin:notification|notify", {"main", true}, true},
      {"plugin:dialog|open", {"other", true}, false},
      {"plugin:dialog|open", {"main", false}, false},
      {"plugin:window|close", {"main", true}, false},
      {"plugin:process|exit", {"main", true}, false},
      {"plugin:dialog|ask", {"main", true}, false},
      {"plugin:dialog|OPEN", {"main", true}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(authority.allows(c.command, c.caller), c.allowed) << c.command << " from " << c.caller.window_label;
  }
}

TEST(Capabilities, SplittingKeys) {
  EXPECT_EQ(split_shell_command("plugin:dialog|open").part, "dialog");
  EXPECT_EQ(split_shell_command("plugin:dialog|open").command, "open");
  // A malformed key yields an empty part: no bar, nothing before or after it, or no "plugin:" in
  // front.
  for (const char* bad : {"plugin:dialog", "plugin:|open", "plugin:dialog|", "dialog|open"}) {
    EXPECT_TRUE(split_shell_command(bad).part.empty()) << bad;
  }
}

}  // namespace
}  // namespace quelmora::shell
