#pragma once
// The one piece of shared state: the data folder and the connection behind one lock.
//
// A body that leaves by an exception while holding the lock may have left the
// connection mid-way through a unit of work (an open transaction, half a list written).
// Like a poisoned mutex, the lock then refuses every later holder until the program
// restarts, instead of letting them build on a state nobody can vouch for.

#include <exception>
#include <filesystem>
#include <mutex>
#include <string>

#include "store/connection.h"
#include "util/result.h"

namespace quelmora {

inline constexpr const char* kPoisonedLockText = "poisoned lock: another task failed inside";

class SharedConnection;

class ConnectionGuard {
 public:
  ConnectionGuard(ConnectionGuard&& other) noexcept
      : owner_(std::exchange(other.owner_, nullptr)),
        lock_(std::move(other.lock_)),
        exceptions_at_entry_(other.exceptions_at_entry_) {}
  ConnectionGuard(const ConnectionGuard&) = delete;
  ConnectionGuard& operator=(const ConnectionGuard&) = delete;
  ConnectionGuard& operator=(ConnectionGuard&&) = delete;
  ~ConnectionGuard();

  Connection& operator*() const;
  Connection* operator->() const { return &**this; }

 private:
  friend class SharedConnection;
  ConnectionGuard(SharedConnection* owner, std::unique_lock<std::mutex> lock)
      : owner_(owner), lock_(std::move(lock)), exceptions_at_entry_(std::uncaught_exceptions()) {}

  SharedConnection* owner_;
  std::unique_lock<std::mutex> lock_;
  int exceptions_at_entry_;
};

class SharedConnection {
 public:
  explicit SharedConnection(Connection conn) : conn_(std::move(conn)) {}

  // Takes the lock; a poisoned lock answers its error text and gives no access. A
  // connection that refuses writes is first replaced by a new one when the files can be
  // written again.
  Result<ConnectionGuard> lock();
  bool poisoned() const;

 private:
  friend class ConnectionGuard;
  void reopen_if_writable_again();
  mutable std::mutex mutex_;
  bool poisoned_ = false;
  Connection conn_;
};

struct AppState {
  AppState(std::filesystem::path data_dir_path, Connection conn)
      : data_dir(std::move(data_dir_path)), db(std::move(conn)) {}

  std::filesystem::path data_dir;
  SharedConnection db;
};

}  // namespace quelmora
