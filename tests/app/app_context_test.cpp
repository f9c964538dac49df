// The compiled-in context: configuration, package, icon and the grants of shell commands.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "shell/context/app_context.h"
#include "shell/context/capabilities.h"

namespace quelmora::shell {
namespace {

// Pins the built-in values as literals, so changing the version, a title or a window size means
// changing this test with it.
TEST(AppContext, CompiledInConfiguration) {
  const AppContext context = build_app_context();
  EXPECT_EQ(context.config.product_name, "Quelmora");
  EXPECT_EQ(context.config.version, "0.1.0");
  EXPECT_EQ(context.config.identifier, "com.quelmora.app");
  EXPECT_EQ(context.package.version.text(), "0.1.0");
  EXPECT_EQ(context.package.description, "Quelmora - Vintrask Desktop Planner");
  EXPECT_EQ(context.package.package_name, "quelmora");

  // This has to stop the test on failure, because front() on an empty list is undefined.
  ASSERT_EQ(context.config.windows.size(), 1u);
  const WindowConfig& main = context.config.windows.front();
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.page, "/index.html");
  EXPECT_EQ(main.title, "Quelmora");
  EXPECT_EQ(main.width, 1200);
  EXPECT_EQ(main.height, 800);
  EXPECT_EQ(main.min_width, 900);
  EXPECT_EQ(main.min_height, 600);
  EXPECT_TRUE(main.visible);

  EXPECT_EQ(context.default_icon.size(), QSize(32, 32));
  EXPECT_EQ(context.default_icon.format(), QImage::Format_RGBA8888);
  // 32 x 32 pixels at 4 bytes each make 4096, so the rows carry no padding.
  EXPECT_EQ(context.default_icon.sizeInBytes(), 4096);
}

// The shell commands the page may call, by part. A grant outside this list widens what a
// page could do to the machine; one missing breaks a call the page is promised.
const std::map<std::string, std::set<std::string>>& promised_shell_commands() {
  // Built once and returned by reference: the test below compares an iterator from one call with
  // end() from another, which is valid only while both come from the same map.
  static const std::map<std::string, std::set<std::string>> promised = {
      {"app", {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "version", "shell_version"}},
      {"dialog", {"message", "open", "save"}},
      {"event", {"emit", "emit_to", "listen", "unlisten"}},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"menu",
       {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup", "prepend",
        "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
        "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon", "set_text",
        "text"}},
      {"notification",
       {"batch", "cancel", "check_permissions", "create_channel", "delete_channel", "get_active", "get_pending",
        "is_permission_granted", "list_channels", "notify", "permission_state", "register_action_types",
        "register_listener", "remove_active", "request_permission", "show"}},
      {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
      {"resources", {"close"}},
      {"shell", {"open"}},
      {"tray",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
        "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
      {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
      {"window",
       {"available_monitors", "current_monitor", "cursor_position", "get_all_windows", "inner_position",
        "inner_size", "internal_toggle_maximize", "is_always_on_top", "is_closable", "is_decorated", "is_enabled",
        "is_focused", "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable", "is_minimized",
        "is_resizable", "is_visible", "monitor_from_point", "outer_position", "outer_size", "primary_monitor",
        "scale_factor", "theme", "title"}},
  };
  return promised;
}

// Checks the two sets in both directions: the first loop finds grants that were not promised, the
// second finds promises that were not granted.
TEST(AppContext, GrantsExactlyThePromisedShellCommandsToTheMainWindowsOwnPage) {
  const AppContext context = build_app_context();
  std::set<std::string> labels;
  // Taken from the configuration, so a grant that names a window the program does not have fails.
  // The pattern is compared as plain text; a wildcard would match no label here.
  for (const WindowConfig& window : context.config.windows) labels.insert(window.label);

  std::set<std::string> granted;
  for (const Grant& grant : context.authority.grants()) {
    // insert() answers false in its second member for a command already seen. The same call fills
    // the set that the second loop searches.
    EXPECT_TRUE(granted.insert(grant.command).second) << grant.command << " is granted twice";
    EXPECT_TRUE(labels.contains(grant.window_pattern)) << grant.command << " names no window: " << grant.window_pattern;
    EXPECT_TRUE(grant.own_page_only) << grant.command;
    const ShellCommandKey key = split_shell_command(grant.command);
    // Without a part there is nothing to look up, so the test ends here instead of reporting
    // misleading failures below.
    ASSERT_FALSE(key.part.empty()) << grant.command;
    const auto part = promised_shell_commands().find(key.part);
    // The end() test comes first, since reading through an end iterator is undefined.
    EXPECT_TRUE(part != promised_shell_commands().end() && part->second.contains(key.command))
        << grant.command << " is granted beyond the promised list";
    // Closing a window or ending the process stays with the person at the machine.
    EXPECT_NE(key.part, "process") << grant.command;
    // Searching for a piece of the name also catches longer commands built around these words.
    // "is_closable" passes, as it does not contain "close", and the "close" of "resources" is left
    // alone because the part differs.
    EXPECT_FALSE(key.part == "window" && (key.command.find("close") != std::string::npos ||
                                          key.command.find("destroy") != std::string::npos))
        << grant.command;
  }
  for (const auto& [part, commands] : promised_shell_commands()) {
    for (const auto& command : commands) {
      // Rebuilds the full spelling used by the grants: "event" and "listen" give
      // "plugin:event|listen".
      const std::string key = "plugin:" + part + "|" + command;
      EXPECT_TRUE(granted.contains(key)) << key << " is promised but not granted";
      // Asks the authority for its decision as well, since a grant could be listed and still not
      // be honoured. The label is written out, so renaming the main window fails here.
      EXPECT_TRUE(context.authority.allows(key, Caller{"main", true})) << key;
      // Only the second value of the caller changes, so a refusal here shows that the label alone
      // is not enough.
      EXPECT_FALSE(context.authority.allows(key, Caller{"main", false})) << key;
    }
  }
}

TEST(AppContext, SemanticVersions) {
  // Three different numbers reveal swapped fields. 12 needs more than one digit read, and a lone 0
  // must pass although the leading zero of "01" below must not.
  const SemanticVersion v = parse_semantic_version("12.0.7");
  EXPECT_EQ(v.major, 12);
  EXPECT_EQ(v.minor, 0);
  EXPECT_EQ(v.patch, 7);
  // In order: empty, a part too few, an empty last part, letters, a part too many, a leading zero,
  // a sign, and a trailing space that shows the whole text must be consumed.
  for (const char* bad : {"", "0.1", "0.1.", "a.b.c", "0.1.0.1", "01.1.0", "-1.0.0", "1.0.0 "}) {
    // The quotes in the message keep the empty text and the trailing space visible when a case
    // fails.
    EXPECT_THROW(parse_semantic_version(bad), std::invalid_argument) << '"' << bad << '"';
  }
}

}  // namespace
}  // namespace quelmora::shell
