#pragma once
// Small owners over the SQLite C API: one connection, one prepared statement. Every
// statement is prepared for one use and finalized when its owner goes out of scope.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/db_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quelmora {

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
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  DbError last_error(int code) const;
  DbError wrong_type(int column) const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

// Reads the columns of the current row one after the other for a record. The first
// read that fails is kept and every later read answers an empty value without looking,
// so a mapper reads all its fields in column order and checks once, in finish().
class RowReader {
 public:
  explicit RowReader(const Statement& row) : row_(row) {}

  std::string text(int column) { return error_ ? std::string{} : take(row_.text(column)); }
  std::string_view text_view(int column) { return error_ ? std::string_view{} : take(row_.text_view(column)); }
  std::optional<std::string> optional_text(int column) {
    return error_ ? std::nullopt : take(row_.optional_text(column));
  }
  std::int32_t int32(int column) { return error_ ? 0 : take(row_.int32(column)); }
  std::int64_t int64(int column) { return error_ ? 0 : take(row_.int64(column)); }

  template <class T>
  DbResult<T> finish(T record) {
    if (error_) return Err{std::move(*error_)};
    return record;
  }
  // The first read that failed, for a reader that writes its row instead of building a record.
  std::optional<DbError>& failure() { return error_; }

 private:
  template <class T>
  T take(DbResult<T> value) {
    if (!value) {
      error_ = std::move(value).error();
      return T{};
    }
    return std::move(value).value();
  }

  const Statement& row_;
  std::optional<DbError> error_;
};

class Connection {
 public:
  // Opens read-write, creating the file when absent, without the library's own mutex:
  // the program's lock serialises every use of the connection.
  static DbResult<Connection> open(const std::filesystem::path& path);

  Connection() = default;
  Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  bool is_open() const { return db_ != nullptr; }

  DbResult<Statement> prepare(std::string_view sql);
  // Prepares, runs and finalizes one statement.
  DbStatus execute(std::string_view sql);
  // Runs a text of several statements one after the other; the first failure ends it.
  DbStatus execute_batch(std::string_view sql);

  DbStatus set_busy_timeout(int milliseconds);

  // True between a BEGIN and the COMMIT or ROLLBACK that ends it.
  bool in_transaction() const;

  sqlite3* handle() const { return db_; }

 private:
  explicit Connection(sqlite3* db) : db_(db) {}
  DbError last_error(int code) const;
  sqlite3* db_ = nullptr;
};

// Reads every row of one statement through `map`, which takes the statement positioned
// on a row and answers the record; the first failure fails the whole read.
template <class T, class Map, class... Args>
DbResult<std::vector<T>> query_rows(Connection& conn, std::string_view sql, Map map, const Args&... args) {
  auto stmt = conn.prepare(sql);
  if (!stmt) return Err{std::move(stmt).error()};
  if (auto bound = stmt->bind_all(args...); !bound) return Err{std::move(bound).error()};
  std::vector<T> rows;
  for (;;) {
    auto has_row = stmt->step();
    if (!has_row) return Err{std::move(has_row).error()};
    if (!*has_row) break;
    DbResult<T> row = map(static_cast<const Statement&>(*stmt));
    if (!row) return Err{std::move(row).error()};
    rows.push_back(std::move(row).value());
  }
  return rows;
}

// Runs one statement with its parameters and steps it to the end.
template <class... Args>
DbStatus execute_with(Connection& conn, std::string_view sql, const Args&... args) {
  auto stmt = conn.prepare(sql);
  if (!stmt) return Err{std::move(stmt).error()};
  if (auto bound = stmt->bind_all(args...); !bound) return bound;
  return stmt->run();
}

}  // namespace quelmora
