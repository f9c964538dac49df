/*
 * Works out where the web view's storage lives and moves over a folder left at the former place.
 * webview_storage_paths builds both locations from the identifier, and carry_over_webview_storage
 * acts on that pair. It answers the current path on every route, failures included.
 */
#include "shell/web/webview_storage.h"

#include <QDir>
#include <QStandardPaths>
#include <cstdlib>
#include <system_error>

namespace quelmora::shell {

namespace fs = std::filesystem;

fs::path state_home() {
  if (const char* env = std::getenv("XDG_STATE_HOME"); env && fs::path(env).is_absolute()) return env;
  return fs::path(QDir::homePath().toStdString()) / ".local" / "state";
}

WebviewStoragePaths webview_storage_paths(const std::string& identifier) {
  WebviewStoragePaths paths{state_home() / identifier / "webview", std::nullopt};
  const QString data_home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (!data_home.isEmpty()) paths.former = fs::path(data_home.toStdString()) / identifier / "webview";
  return paths;
}

fs::path carry_over_webview_storage(const WebviewStoragePaths& paths) {
  std::error_code ec;
  // A current folder that exists, even an empty one, ends the carry-over, so storage already there
  // is not overwritten.
  if (!paths.former || fs::exists(paths.current, ec) || !fs::is_directory(*paths.former, ec)) return paths.current;

  fs::create_directories(paths.current.parent_path(), ec);
  if (ec) return paths.current;
  fs::rename(*paths.former, paths.current, ec);
  if (ec) {
    // Another file system: copy, and keep the copy only when it is whole.
    fs::copy(*paths.former, paths.current, fs::copy_options::recursive, ec);
    std::error_code ignored;
    if (ec) {
      // A partial copy left behind would count as existing storage at the next call and block
      // another try.
      fs::remove_all(paths.current, ignored);
      return paths.current;
    }
    fs::remove_all(*paths.former, ignored);
  }
  std::error_code ignored;
  fs::remove(paths.former->parent_path(), ignored);  // only when nothing else is left in it
  return paths.current;
}

}  // namespace quelmora::shell
