#include "store/app_state.h"

#include <filesystem>
#include <system_error>

#include "store/database.h"

namespace quelmora {

ConnectionGuard::~ConnectionGuard() {
  if (owner_ == nullptr) return;
  if (std::uncaught_exceptions() > exceptions_at_entry_) owner_->poisoned_ = true;
  owner_->remember_the_damaged_file();
}

void SharedConnection::remember_the_damaged_file() {
  if (conn_.damage_seen()) damage_seen_ = true;
}

Connection& ConnectionGuard::operator*() const { return owner_->conn_; }

Result<ConnectionGuard> SharedConnection::lock() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (poisoned_) return Err{std::string(kPoisonedLockText)};
  if (auto usable = open_again_when_due(); !usable) return Err{std::move(usable).error()};
  return ConnectionGuard(this, std::move(lock));
}

Result<Unit> SharedConnection::open_again_when_due() {
  if (!conn_.is_open() && !closed_path_.empty()) return open_in_place_of_closed();
  if (conn_.in_transaction()) return success();
  if (damage_seen_) {
    if (auto opened = open_again_as_the_file_is_now(); !opened) return opened;
  }
  reopen_if_writable_again();
  return success();
}

void SharedConnection::take(Connection fresh) {
  (void)fresh.set_busy_timeout(conn_.busy_timeout());
  conn_ = std::move(fresh);
}

// A read that found the file damaged is not the last word: the user may copy a good file
// back over it or rename one into place, and "다시 시도" must then read that. The
// connection would go on serving the damaged pages it has read, or the file that has left
// the path: a connection that has found damage is replaced before the next command, and
// from the first damage on, so is one whose file another has replaced at the path. Where
// nothing is at the path, nothing is opened: an empty database would take the file's place.
Result<Unit> SharedConnection::open_again_as_the_file_is_now() {
  const std::string path = *conn_.file_path();
  if (conn_.still_at_its_path()) {
    // The same file: the new connection shares the old one's -wal and -shm.
    if (!conn_.damage_seen()) return success();
    if (auto fresh = open_database_again(path)) take(std::move(fresh).value());
    return success();
  }
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return success();
  // Another file at the path. The -wal and -shm there are the old file's, and a new
  // connection opened beside the old one would read the old -wal as the new file's.
  // The old connection closes first, taking its -wal into its own file and removing both.
  closed_path_ = path;
  conn_ = Connection();
  return open_in_place_of_closed();
}

// Until the file at the path opens, every command answers why it does not.
Result<Unit> SharedConnection::open_in_place_of_closed() {
  auto fresh = open_database_again(closed_path_);
  if (!fresh) return Err{db_error_text(std::move(fresh).error())};
  conn_ = std::move(fresh).value();
  closed_path_.clear();
  return success();
}

// A database that was read-only at start (a file mode, a flag) stays read-only on its
// connection after the user has put that right: every held save would keep failing and
// the quit would wait for them for ever. Once every file can be written again, a new
// connection takes the old one's place, between two commands. Only the file still at its
// path: the held saves belong to it, not to a file put there since, and opening the path
// after the file has gone must not create an empty database there.
void SharedConnection::reopen_if_writable_again() {
  if (!conn_.read_only() || !conn_.still_at_its_path()) return;
  conn_.give_companions_the_database_mode();
  if (conn_.unwritable_file()) return;
  auto fresh = open_database_again(*conn_.file_path());
  if (fresh && !fresh->read_only()) take(std::move(fresh).value());
}

bool SharedConnection::poisoned() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return poisoned_;
}

}  // namespace quelmora
