/*
 * Decides whether a page may call a shell command and takes the command's key apart for dispatch.
 * A table of parts and commands is flattened into full keys, one grant each, and a call passes
 * when a grant matches its key, its window and its kind of page. Application::invoke asks for the
 * prefix first, then for the grant, and splits the key last to find the plugin.
 */
#include "shell/context/capabilities.h"

#include <algorithm>
#include <utility>

namespace quelmora::shell {

namespace {

constexpr std::string_view kPrefix = "plugin:";

struct PartCommands {
  std::string_view part;
  std::vector<std::string_view> commands;
};

// A grant opens the way to a plugin but does not promise an implementation: "notification|cancel"
// stands here, yet the notification plugin declines it and the caller gets the not-supported text.
// A command that a plugin newly handles needs its entry here, or it is refused before the plugin
// sees it.
const std::vector<PartCommands>& granted_table() {
  static const std::vector<PartCommands> table = {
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
      {"path",
       {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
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
  return table;
}

}  // namespace

CapabilityAuthority::CapabilityAuthority(std::vector<Grant> grants) : grants_(std::move(grants)) {}

// Key and window label are compared whole, with no wildcards, despite the name `window_pattern`.
// Without grants, as in a default-constructed authority, everything is refused.
bool CapabilityAuthority::allows(std::string_view command, const Caller& caller) const {
  return std::any_of(grants_.begin(), grants_.end(), [&](const Grant& grant) {
    return grant.command == command && grant.window_pattern == caller.window_label &&
           (caller.own_page || !grant.own_page_only);
  });
}

std::vector<Grant> default_grants() {
  std::vector<Grant> grants;
  for (const auto& [part, commands] : granted_table()) {
    for (const auto command : commands) {
      // Must give the same spelling the page sends, such as "plugin:dialog|open", because allows()
      // compares the full text.
      grants.push_back({std::string(kPrefix) + std::string(part) + "|" + std::string(command), "main", true});
    }
  }
  return grants;
}

// Also the switch between the two routes in Application::invoke: a command without the prefix goes
// to the program's own handler and meets no grant check.
bool is_shell_command(std::string_view command) { return command.starts_with(kPrefix); }

ShellCommandKey split_shell_command(std::string_view command) {
  if (!is_shell_command(command)) return {};
  command.remove_prefix(kPrefix.size());
  const auto bar = command.find('|');
  // Refuses a key with no bar, "plugin:|open" with an empty part and "plugin:dialog|" with an
  // empty command. The split is at the first bar, so "plugin:a|b|c" gives "a" and "b|c".
  if (bar == std::string_view::npos || bar == 0 || bar + 1 == command.size()) return {};
  return {std::string(command.substr(0, bar)), std::string(command.substr(bar + 1))};
}

std::string not_allowed_text(std::string_view command) {
  return std::string(command) + " not allowed: no capability grants it to this page";
}

std::string not_supported_text(std::string_view command) {
  return std::string(command) + " is not supported by this shell";
}

}  // namespace quelmora::shell
