#pragma once
// Where the web view keeps the page's local storage. It is state of this machine's
// program, not the user's documents, so it lives under the XDG state home; the
// per-user application data folder of the identifier is left to be looked up only.

#include <filesystem>
#include <optional>
#include <string>

namespace quelmora::shell {

struct WebviewStoragePaths {
  std::filesystem::path current;                // <state home>/<identifier>/webview
  std::optional<std::filesystem::path> former;  // <data home>/<identifier>/webview, when known
};

// $XDG_STATE_HOME when it is an absolute path, else ~/.local/state.
std::filesystem::path state_home();

WebviewStoragePaths webview_storage_paths(const std::string& identifier);

// Moves storage left at the former place by earlier versions to the current one, once:
// only when the current place holds nothing yet. A move that fails leaves the current
// place empty, and the page starts with fresh storage. The former identifier folder is
// removed when the move leaves it empty. Answers the current place.
std::filesystem::path carry_over_webview_storage(const WebviewStoragePaths& paths);

}  // namespace quelmora::shell
