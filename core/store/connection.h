#pragma once
// The owner of the one SQLite connection: it opens the file, prepares statements and
// closes the connection when it goes out of scope.

#include <filesystem>
#include <string_view>
#include <utility>

#include "store/db_error.h"
#include "store/statement.h"

struct sqlite3;

namespace quelmora {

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

}  // namespace quelmora
