#include "shell/startup/setup.h"

#include <sqlite3.h>

#include <QMessageBox>
#include <QStandardPaths>
#include <system_error>

#include "platform/os_error.h"
#include "platform/private_files.h"
#include "shell/runtime/application.h"
#include "shell/runtime/failure_notice.h"
#include "shell/tray/tray.h"
#include "store/data_files.h"
#include "store/database.h"
#include "store/db_error.h"

namespace quelmora::shell {

namespace fs = std::filesystem;

namespace {

constexpr char kDataDir[] = "data";
constexpr char kDatabaseFile[] = "quelmora.db";
constexpr char kPartialCopySuffix[] = ".copying";

Result<fs::path> running_executable() {
  std::error_code ec;
  fs::path path = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return Err{os_error_text(ec)};
  return path;
}

bool metadata_readable(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  return !ec && fs::exists(status);
}

void remove_with_companions(const fs::path& database) {
  std::error_code ignored;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(database.string() + suffix, ignored);
}

// SQLite's online backup: the copy holds everything committed to `from`, also what is
// still only in its -wal file, and `from` is read without being changed.
bool backup_database(const fs::path& from, const fs::path& to) {
  sqlite3* source = nullptr;
  sqlite3* target = nullptr;
  bool copied = false;
  if (sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_open_v2(to.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
    if (sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main")) {
      copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
      copied = sqlite3_backup_finish(backup) == SQLITE_OK && copied;
    }
  }
  copied = sqlite3_close(target) == SQLITE_OK && copied;
  sqlite3_close(source);
  return copied;
}

// An older database is carried over only into a data folder that has none. Nothing
// here may stop start-up: the worst case is a fresh database. The copy is made under a
// passing name and renamed when whole, so a failed copy leaves nothing behind.
void copy_older_database(const fs::path& database, const std::optional<fs::path>& app_data_dir) {
  if (metadata_readable(database)) return;
  if (!app_data_dir) return;
  const fs::path older = *app_data_dir / kDatabaseFile;
  if (!metadata_readable(older)) return;
  const fs::path partial = database.string() + kPartialCopySuffix;
  remove_with_companions(partial);
  // Made empty first, so the copy (and its journal, which takes the copy's mode) is
  // never open to others, not even until the store opens it.
  if (!create_private_file(partial)) return;
  std::error_code ec;
  if (backup_database(older, partial)) fs::rename(partial, database, ec);
  remove_with_companions(partial);
}

// A database that cannot be written still opens, and the planner shows its data; without
// a word here the user would learn of it only from the first save that fails.
void warn_when_changes_cannot_be_stored(Application& app) {
  std::optional<std::string> refusal;
  if (auto conn = app.state()->db.lock()) refusal = (**conn).write_refusal();
  if (!refusal) return;
  QMessageBox* box = show_read_only_notice(app.get_window("main"), *refusal);
  app.notify_test_observer(Json{{"event", "read-only-notice"},
                                {"text", box->text().toStdString()},
                                {"visible", box->isVisible()},
                                {"modal", box->isModal()}});
}

}  // namespace

std::optional<fs::path> data_dir_beside_executable() {
  const auto executable = running_executable();
  if (!executable || !executable->has_parent_path()) return std::nullopt;
  return executable->parent_path() / kDataDir;
}

SetupPaths system_setup_paths(const std::string& identifier) {
  SetupPaths paths{running_executable(), std::nullopt};
  const QString data_home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (!data_home.isEmpty()) paths.app_data_dir = fs::path(data_home.toStdString()) / identifier;
  return paths;
}

Result<std::unique_ptr<AppState>> prepare_app_state(const SetupPaths& paths) {
  if (!paths.executable) return Err{"failed to get exe path: " + paths.executable.error()};
  const fs::path exe_dir = paths.executable->parent_path();
  if (exe_dir.empty()) return Err{std::string("failed to get exe dir")};

  const fs::path data_dir = exe_dir / kDataDir;
  if (auto created = make_private_folder(data_dir); !created) {
    return Err{"failed to create data dir: " + created.error()};
  }
  if (auto created = make_private_folder(data_dir / kAttachmentsFolderName); !created) {
    return Err{"failed to create attachments dir: " + created.error()};
  }
  // A lock file left open to others by an earlier version; the database's files are
  // seen to where the store opens them.
  remove_shared_access(data_dir / kInstanceLockFileName);
  remove_unfinished_writes(data_dir);

  const fs::path database = data_dir / kDatabaseFile;
  copy_older_database(database, paths.app_data_dir);

  auto conn = open_database(database);
  if (!conn) return Err{"failed to initialize database: " + db_error_text(std::move(conn).error())};
  return std::make_unique<AppState>(data_dir, std::move(conn).value());
}

Status<std::string> setup_with(Application& app, const SetupPaths& paths) {
  auto state = prepare_app_state(paths);
  if (!state) return Err{std::move(state).error()};
  app.manage(std::move(state).value());
  warn_when_changes_cannot_be_stored(app);
  if (auto tray = setup_tray(app); !tray) return Err{"failed to setup system tray: " + tray.error()};
  return success();
}

Status<std::string> setup(Application& app) {
  return setup_with(app, system_setup_paths(app.context().config.identifier));
}

}  // namespace quelmora::shell
