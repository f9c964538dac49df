#pragma once
// The start-up hook: prepares the data folder beside the executable, carries an older
// database over once, opens the store, registers the shared state and builds the tray.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "store/app_state.h"
#include "util/result.h"

namespace quelmora::shell {

class Application;

// Where start-up looks, passed in so tests can point it anywhere.
struct SetupPaths {
  Result<std::filesystem::path> executable;           // the running executable, or the system's error
  std::optional<std::filesystem::path> app_data_dir;  // per-user data folder of the identifier, when known
};

// The real places: the running executable and the per-user application data folder of
// `identifier` (the XDG data home on this platform).
SetupPaths system_setup_paths(const std::string& identifier);

// The folder `data` beside the running executable, when the executable's path is known.
std::optional<std::filesystem::path> data_dir_beside_executable();

// Everything up to a ready AppState; the error is the full message start-up stops with.
Result<std::unique_ptr<AppState>> prepare_app_state(const SetupPaths& paths);

Status<std::string> setup_with(Application& app, const SetupPaths& paths);
Status<std::string> setup(Application& app);

}  // namespace quelmora::shell
