/*
 * Builds the store's error values and turns them into a command's error text. from_handle has to
 * run while the handle is open and before another call on it, since it reads the message of the
 * latest failure. db_error_text later works from the stored fields alone.
 */
#include "store/db_error.h"

#include <sqlite3.h>

#include "store/data_file_flags.h"

namespace quelmora {

DbError DbError::sqlite(int code, std::optional<std::string> message) {
  DbError e;
  e.kind = Kind::Sqlite;
  e.code = code;
  e.message = std::move(message);
  return e;
}

DbError DbError::no_rows() {
  DbError e;
  e.kind = Kind::NoRows;
  return e;
}

DbError DbError::stopped(std::string text) {
  DbError e;
  e.kind = Kind::Stopped;
  e.detail = std::move(text);
  return e;
}

DbError DbError::from_handle(sqlite3* db, int code) {
  if (db == nullptr) return sqlite(code, std::nullopt);
  // The only commit hook the store installs refuses a file that has left its path or
  // that cannot be written (see Connection::open); the files at the path tell which.
  if (code == SQLITE_CONSTRAINT_COMMITHOOK) {
    const std::string path = sqlite3_db_filename(db, "main") ? sqlite3_db_filename(db, "main") : "";
    // Looks at the flags only, as the commit hook does, so a file that merely lacks write
    // permission is not blamed. Missing files are passed over, which lets a vanished database
    // reach the text below.
    if (auto unwritable = first_unwritable_data_file(path)) {
      return sqlite(code, std::string(kDataFileUnwritableText) + *unwritable);
    }
    return sqlite(code, std::string(kDatabaseFileGoneText) + path);
  }
  return sqlite(code, std::string(sqlite3_errmsg(db)));
}

std::string db_error_text(DbError error) {
  switch (error.kind) {
    case DbError::Kind::Sqlite:
      if (error.message) return std::move(*error.message);
      // Without a message the text comes from the code alone: 14 gives "Error code 14: unable to
      // open database file".
      return "Error code " + std::to_string(error.code) + ": " + sqlite3_errstr(error.code);
    case DbError::Kind::NoRows:
      return "Query returned no rows";
    case DbError::Kind::InvalidColumnType:
      return "Invalid column type " + error.type_name + " at index: " + std::to_string(error.column) +
             ", name: " + error.column_name;
    case DbError::Kind::IntegerOutOfRange:
      return "Integer " + std::to_string(error.value) + " out of range at index " +
             std::to_string(error.column);
    case DbError::Kind::InvalidUtf8:
    case DbError::Kind::InvalidPath:
    case DbError::Kind::Stopped:
      return std::move(error.detail);
  }
  return "unknown database error";
}

}  // namespace quelmora
