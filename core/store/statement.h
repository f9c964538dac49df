#pragma once
// The owner of one prepared statement: its parameters going in and the typed reads of
// its current row coming out. Every statement is prepared for one use and finalized when
// its owner goes out of scope.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/db_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quelmora {

// What the connection's failures have shown about its file, kept for the connection's
// life; each can have a later command open the file again (SharedConnection::lock).
struct FailuresSeen {
  // A write failed as read-only: SQLite keeps a file it opened read-only (the database,
  // or its -wal) that way for the connection's life.
  bool read_only = false;
  // A read found the file damaged: the connection keeps the damaged pages it has read,
  // and the file it opened, whatever the user then puts at the path.
  bool damaged = false;

  void note(int code);
};

class Statement {
 public:
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Parameters count from 1, as in SQL's ?1, ?2, ...
  DbStatus bind(int index, std::string_view text);
  DbStatus bind(int index, std::int64_t value);
  DbStatus bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }

  template <class... Args>
  DbStatus bind_all(const Args&... args) {
    int index = 0;
    DbStatus status = success();
    ((status.ok() ? (status = bind(++index, args), 0) : 0), ...);
    return status;
  }

  // True when a row is ready to be read, false when the statement has finished.
  DbResult<bool> step();
  // Steps to the end, accepting any rows it yields.
  DbStatus run();

  // Typed reads of the current row; a value of another storage type fails the read.
  DbResult<std::string> text(int column) const;
  // The same checks as text() without a copy: the view stays valid until the next step.
  DbResult<std::string_view> text_view(int column) const;
  DbResult<std::optional<std::string>> optional_text(int column) const;
  DbResult<std::int64_t> int64(int column) const;
  DbResult<std::int32_t> int32(int column) const;

 private:
  friend class Connection;
  Statement(sqlite3* db, sqlite3_stmt* stmt, FailuresSeen* seen = nullptr) : db_(db), stmt_(stmt), seen_(seen) {}
  DbError last_error(int code) const;
  DbError wrong_type(int column) const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  // The connection's, noted at each failure.
  FailuresSeen* seen_ = nullptr;
};

}  // namespace quelmora
