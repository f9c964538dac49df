#pragma once
// A database failure as the store reports it, and the one rule by which it becomes a
// command's error text.

#include <cstdint>
#include <optional>
#include <string>

#include "util/result.h"

struct sqlite3;

namespace quelmora {

// A write refused because the database file is no longer at its path (see
// Connection::open); the path follows.
inline constexpr const char* kDatabaseFileGoneText = "데이터 파일을 찾을 수 없습니다: ";

struct DbError {
  enum class Kind {
    Sqlite,              // a result code from the library, with or without its message
    NoRows,              // a single-row read found nothing
    InvalidColumnType,   // a column holds another storage type than the one read
    IntegerOutOfRange,   // a stored integer does not fit the field it is read into
    InvalidUtf8,         // a text column holds bytes that are not UTF-8
    InvalidPath,         // a path the library cannot take
    Stopped,             // work given up at the process's stop request
  };

  Kind kind = Kind::Sqlite;
  int code = 0;                        // Sqlite: extended result code
  std::optional<std::string> message;  // Sqlite: the library's message, when it gave one
  int column = 0;                      // column errors: index counted from 0
  std::string column_name;             // InvalidColumnType
  std::string type_name;               // InvalidColumnType: Null, Integer, Real, Text or Blob
  std::int64_t value = 0;              // IntegerOutOfRange
  std::string detail;                  // InvalidUtf8 / InvalidPath / Stopped wording

  static DbError sqlite(int code, std::optional<std::string> message);
  static DbError no_rows();
  static DbError stopped(std::string text);
  // The library's failure `code` with the message the handle holds for it; a handle the
  // library could not allocate has no message to give.
  static DbError from_handle(sqlite3* db, int code);
};

std::string db_error_text(DbError error);

template <class T>
using DbResult = Result<T, DbError>;
using DbStatus = Status<DbError>;

}  // namespace quelmora
