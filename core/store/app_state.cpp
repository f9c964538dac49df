#include "store/app_state.h"

namespace quelmora {

ConnectionGuard::~ConnectionGuard() {
  if (owner_ != nullptr && std::uncaught_exceptions() > exceptions_at_entry_) owner_->poisoned_ = true;
}

Connection& ConnectionGuard::operator*() const { return owner_->conn_; }

Result<ConnectionGuard> SharedConnection::lock() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (poisoned_) return Err{std::string(kPoisonedLockText)};
  return ConnectionGuard(this, std::move(lock));
}

bool SharedConnection::poisoned() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return poisoned_;
}

}  // namespace quelmora
