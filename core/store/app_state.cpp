#include "store/app_state.h"

#include "store/database.h"

namespace quelmora {

ConnectionGuard::~ConnectionGuard() {
  if (owner_ != nullptr && std::uncaught_exceptions() > exceptions_at_entry_) owner_->poisoned_ = true;
}

Connection& ConnectionGuard::operator*() const { return owner_->conn_; }

Result<ConnectionGuard> SharedConnection::lock() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (poisoned_) return Err{std::string(kPoisonedLockText)};
  reopen_if_writable_again();
  return ConnectionGuard(this, std::move(lock));
}

// A database that was read-only at start (a file mode, a flag) stays read-only on its
// connection after the user has put that right: every held save would keep failing and
// the quit would wait for them for ever. Once every file can be written again, a new
// connection takes the old one's place, between two commands. Only the file still at its
// path: opening the path after the file has gone would create an empty database there.
void SharedConnection::reopen_if_writable_again() {
  if (!conn_.read_only() || conn_.in_transaction() || !conn_.still_at_its_path()) return;
  conn_.give_companions_the_database_mode();
  if (conn_.unwritable_file()) return;
  auto fresh = open_database(*conn_.file_path());
  if (fresh && !fresh->read_only()) conn_ = std::move(fresh).value();
}

bool SharedConnection::poisoned() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return poisoned_;
}

}  // namespace quelmora
