#include "store/connection.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "store/data_file_flags.h"
#include "util/utf8.h"

namespace quelmora {

struct Connection::OpenedFile {
  OpenedFile(std::string opened_path, dev_t opened_device, ino_t opened_inode)
      : path(std::move(opened_path)), device(opened_device), inode(opened_inode), flags(path) {}

  // Whether the file at the path is still the one that was opened.
  bool at_its_path() const {
    struct stat now {};
    return ::stat(path.c_str(), &now) == 0 && now.st_dev == device && now.st_ino == inode;
  }

  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  DataFileFlags flags;
  FailuresSeen seen;
};

int Connection::refuse_commit_unless_file_in_place_and_writable(void* data) {
  auto* opened = static_cast<OpenedFile*>(data);
  if (!opened->at_its_path()) return 1;
  return refuse_commit_unless_files_writable(*opened);
}

// A commit into files that cannot be written would fail part way (-wal), fault on the
// shared mapping (-shm), or stay in the -wal with no way back into the database file.
int Connection::refuse_commit_unless_files_writable(OpenedFile& opened) {
  return opened.flags.first_unwritable() ? 1 : 0;
}

Connection::Connection() = default;

Connection::Connection(sqlite3* db) : db_(db) {}

Connection::Connection(Connection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      opened_file_(std::move(other.opened_file_)),
      busy_timeout_ms_(other.busy_timeout_ms_) {}

DbResult<Connection> Connection::open(const std::filesystem::path& path, WhenAbsent when_absent) {
  const std::string text = path.string();
  if (text.find('\0') != std::string::npos) {
    DbError e;
    e.kind = DbError::Kind::InvalidPath;
    e.detail = "nul byte found in provided data at position: " + std::to_string(text.find('\0'));
    return Err{std::move(e)};
  }
  if (auto fault = find_utf8_fault(text)) {
    DbError e;
    e.kind = DbError::Kind::InvalidPath;
    e.detail = "Could not convert path to text: " + fault->description;
    return Err{std::move(e)};
  }

  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX |
                    (when_absent == WhenAbsent::Create ? SQLITE_OPEN_CREATE : 0);
  const int rc = sqlite3_open_v2(text.c_str(), &raw, flags, nullptr);
  if (rc != SQLITE_OK) {
    DbError e = DbError::from_handle(raw, rc);
    if (raw != nullptr) {
      // The half-opened handle carries the extended code; keep it with the message.
      e.code = sqlite3_extended_errcode(raw);
      sqlite3_close(raw);
    }
    return Err{std::move(e)};
  }
  Connection conn(raw);
  sqlite3_extended_result_codes(raw, 1);
  // The library has created and opened the file by now; a database held in memory has
  // no file to watch.
  const char* opened_path = sqlite3_db_filename(raw, "main");
  struct stat opened {};
  if (opened_path != nullptr && *opened_path != '\0' && ::stat(opened_path, &opened) == 0) {
    conn.opened_file_ = std::make_unique<OpenedFile>(opened_path, opened.st_dev, opened.st_ino);
    sqlite3_commit_hook(raw, &refuse_commit_unless_file_in_place_and_writable, conn.opened_file_.get());
  }
  if (auto busy = conn.set_busy_timeout(kCommandBusyWaitMs); !busy) return Err{std::move(busy).error()};
  return conn;
}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    close();
    db_ = std::exchange(other.db_, nullptr);
    opened_file_ = std::move(other.opened_file_);
    busy_timeout_ms_ = other.busy_timeout_ms_;
  }
  return *this;
}

Connection::~Connection() { close(); }

void Connection::close() {
  if (db_ == nullptr) return;
  skip_checkpoint_on_close_unless_files_writable();
  sqlite3_close(db_);
  db_ = nullptr;
  opened_file_.reset();
}

// The last connection to close copies the -wal into the database file, writing into the
// -shm mapping on the way. With the files unwritable the -wal stays as it is instead, and
// the next start that can write them takes it in.
void Connection::skip_checkpoint_on_close_unless_files_writable() {
  if (opened_file_ != nullptr && opened_file_->flags.first_unwritable()) {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
}

DbStatus Connection::check_shared_memory_writable() {
  if (opened_file_ == nullptr) return success();
  if (auto path = opened_file_->flags.unwritable_shared_memory()) {
    return Err{DbError::sqlite(SQLITE_PERM, std::string(kDataFileUnwritableText) + *path)};
  }
  return success();
}

DbError Connection::last_error(int code) const {
  if (auto* seen = failures_seen()) seen->note(code);
  return DbError::from_handle(db_, code);
}

DbResult<Statement> Connection::prepare(std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return Err{last_error(rc)};
  }
  return Statement(db_, stmt, failures_seen());
}

DbStatus Connection::execute(std::string_view sql) {
  auto stmt = prepare(sql);
  if (!stmt) return Err{std::move(stmt).error()};
  return stmt->run();
}

DbStatus Connection::execute_batch(std::string_view sql) {
  const char* cursor = sql.data();
  const char* end = sql.data() + sql.size();
  while (cursor < end) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, cursor, static_cast<int>(end - cursor), &raw, &tail);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(raw);
      return Err{last_error(rc)};
    }
    cursor = tail;
    if (raw == nullptr) continue;  // blanks or a comment between statements
    Statement stmt(db_, raw, failures_seen());
    if (auto done = stmt.run(); !done) return done;
  }
  return success();
}

FailuresSeen* Connection::failures_seen() const { return opened_file_ ? &opened_file_->seen : nullptr; }

bool Connection::read_only() const {
  if (db_ == nullptr) return false;
  return sqlite3_db_readonly(db_, "main") == 1 || (opened_file_ != nullptr && opened_file_->seen.read_only);
}

bool Connection::damage_seen() const { return opened_file_ != nullptr && opened_file_->seen.damaged; }

std::optional<std::string> Connection::unwritable_file() const {
  if (opened_file_ == nullptr) return std::nullopt;
  return first_unwritable_data_file(opened_file_->path, DataFileCheck::FlagsAndPermission);
}

std::optional<std::string> Connection::write_refusal() const {
  if (auto file = unwritable_file()) return std::string(kDataFileUnwritableText) + *file;
  if (read_only()) return std::string(kDataFileUnwritableText) + sqlite3_db_filename(db_, "main");
  return std::nullopt;
}

// SQLite gives the -wal and -shm it creates the database's mode; made while the database
// was read-only, they stay read-only after the user has made the database writable again,
// and no write could be stored. They are the program's own files: they follow the
// database's mode again.
void Connection::give_companions_the_database_mode() const {
  if (opened_file_ == nullptr) return;
  struct stat database {};
  if (::stat(opened_file_->path.c_str(), &database) != 0 || (database.st_mode & S_IWUSR) == 0) return;
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string path = opened_file_->path + suffix;
    struct stat companion {};
    if (::lstat(path.c_str(), &companion) != 0 || !S_ISREG(companion.st_mode)) continue;
    if (companion.st_uid != ::geteuid() || (companion.st_mode & S_IWUSR) != 0) continue;
    (void)::chmod(path.c_str(), database.st_mode & 07777);
  }
}

bool Connection::still_at_its_path() const { return opened_file_ != nullptr && opened_file_->at_its_path(); }

const std::string* Connection::file_path() const { return opened_file_ ? &opened_file_->path : nullptr; }

bool Connection::in_transaction() const { return sqlite3_get_autocommit(db_) == 0; }

DbStatus Connection::set_busy_timeout(int milliseconds) {
  const int rc = sqlite3_busy_timeout(db_, milliseconds);
  if (rc != SQLITE_OK) return Err{last_error(rc)};
  busy_timeout_ms_ = milliseconds;
  return success();
}

}  // namespace quelmora
