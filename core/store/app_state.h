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
  // written again, and one that has found its file damaged by one on the file now at
  // the path (an error when that cannot be opened).
  Result<ConnectionGuard> lock();
  bool poisoned() const;

 private:
  friend class ConnectionGuard;
  // As each command lets the connection go.
  void remember_the_damaged_file();
  Result<Unit> open_again_when_due();
  void reopen_if_writable_again();
  Result<Unit> open_again_as_the_file_is_now();
  Result<Unit> open_in_place_of_closed();
  // Puts `fresh` in the old connection's place, with the old one's busy wait.
  void take(Connection fresh);
  mutable std::mutex mutex_;
  bool poisoned_ = false;
  Connection conn_;
  // The database's path while no connection is open (see open_again_as_the_file_is_now).
  std::string closed_path_;
  // A connection has found the file damaged since the start (see
  // open_again_as_the_file_is_now).
  bool damage_seen_ = false;
};

struct AppState {
  AppState(std::filesystem::path data_dir_path, Connection conn)
      : data_dir(std::move(data_dir_path)), db(std::move(conn)) {}

  std::filesystem::path data_dir;
  SharedConnection db;
};

}  // namespace quelmora
