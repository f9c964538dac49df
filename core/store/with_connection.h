#pragma once
// The road of every command that reads or writes the database: take the connection's
// lock, run the body on the connection, and turn what it answers into the command's answer.

#include <algorithm>
#include <type_traits>
#include <utility>

#include "store/app_state.h"
#include "store/db_error.h"

namespace quelmora {

// A poisoned lock is answered with its own text and the body is not run, and so is a
// -shm file that cannot be written (Connection::check_shared_memory_writable). A body
// answers either a DbResult, whose failure becomes its db_error_text, or a Result whose
// error is already the command's text (for a body that also fails for reasons of its own). The
// lock is held until the body returns, so everything it reads and writes is one state
// of the tables; a body that leaves by an exception poisons the lock.
template <class Body>
auto with_connection(AppState& state, Body&& body) -> Result<typename std::invoke_result_t<Body&, Connection&>::value_type> {
  using Answer = std::invoke_result_t<Body&, Connection&>;
  using Value = typename Answer::value_type;
  auto conn = state.db.lock();
  if (!conn) return Err{std::move(conn).error()};
  if (auto usable = (**conn).check_shared_memory_writable(); !usable) {
    return Err{db_error_text(std::move(usable).error())};
  }
  Answer answer = body(**conn);
  if constexpr (std::is_same_v<typename Answer::error_type, DbError>) {
    if (!answer) return Err{db_error_text(std::move(answer).error())};
    return Result<Value>(std::move(answer).value());
  } else {
    return answer;
  }
}

// Runs `work` (one command) with the connection waiting at most `busy_ms` for another
// program's hold instead, and puts the usual wait back after it. A save that goes again
// by itself must not hold the one command thread, and every read queued behind it, for
// the whole wait each time. The lock is not held while `work` runs.
template <class Work>
auto with_busy_wait(AppState& state, int busy_ms, Work&& work) {
  auto set_wait = [&state](int ms) {
    if (auto conn = state.db.lock()) (void)(**conn).set_busy_timeout(ms);
  };
  set_wait(busy_ms);
  struct PutBack {
    decltype(set_wait)& set;
    ~PutBack() { set(kCommandBusyWaitMs); }
  } put_back{set_wait};
  return work();
}

// The same for a step inside a command, on the connection it holds: `work` waits at most
// `busy_ms` (never longer than the command's own wait), and the command's wait comes
// back after it.
template <class Work>
auto with_busy_wait(Connection& db, int busy_ms, Work&& work) {
  struct PutBack {
    Connection& db;
    int ms;
    ~PutBack() { (void)db.set_busy_timeout(ms); }
  } put_back{db, db.busy_timeout()};
  (void)db.set_busy_timeout(std::min(busy_ms, put_back.ms));
  return work();
}

}  // namespace quelmora
