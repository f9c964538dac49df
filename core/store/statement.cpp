/*
 * Carries one prepared SQLite statement from binding to reading: values are bound, step() moves to
 * a row, and the typed readers check the stored type before they hand a value out. Failed library
 * calls pass through last_error(), which also marks the connection's FailuresSeen; a value
 * rejected by a reader gets a DbError of its own and leaves those marks alone. text() and
 * optional_text() build on text_view(), and int32() on int64(), so each check stands in one place.
 */
#include "store/statement.h"

#include <sqlite3.h>

#include <limits>

#include "util/utf8.h"

namespace quelmora {

namespace {

const char* storage_type_name(int type) {
  switch (type) {
    case SQLITE_NULL: return "Null";
    case SQLITE_INTEGER: return "Integer";
    case SQLITE_FLOAT: return "Real";
    case SQLITE_TEXT: return "Text";
    // SQLite has five storage types, so only SQLITE_BLOB is left here.
    default: return "Blob";
  }
}

}  // namespace

void FailuresSeen::note(int code) {
  // Extended result codes keep the primary code in their low byte: SQLITE_READONLY_DBMOVED is
  // 1032, and 1032 & 0xff gives 8, SQLITE_READONLY.
  if ((code & 0xff) == SQLITE_READONLY) read_only = true;
  if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB) damaged = true;
}

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      seen_(std::exchange(other.seen_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  // Moving onto itself would finalize the statement and then keep the dead pointer.
  if (this != &other) {
    sqlite3_finalize(stmt_);
    db_ = std::exchange(other.db_, nullptr);
    stmt_ = std::exchange(other.stmt_, nullptr);
    seen_ = std::exchange(other.seen_, nullptr);
  }
  return *this;
}

// A moved-from statement holds null, which sqlite3_finalize accepts as a no-op.
Statement::~Statement() { sqlite3_finalize(stmt_); }

DbError Statement::last_error(int code) const {
  if (seen_ != nullptr) seen_->note(code);
  return DbError::from_handle(db_, code);
}

DbStatus Statement::bind(int index, std::string_view text) {
  // The library binds a null pointer as SQL NULL; an empty view may carry one, and an
  // empty text must stay an empty text.
  const char* bytes = text.data() != nullptr ? text.data() : "";
  // SQLITE_TRANSIENT has the library copy the bytes during the call, so the caller's text may go
  // away before the first step.
  const int rc = sqlite3_bind_text64(stmt_, index, bytes, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc != SQLITE_OK) return Err{last_error(rc)};
  return success();
}

DbStatus Statement::bind(int index, std::int64_t value) {
  const int rc = sqlite3_bind_int64(stmt_, index, value);
  if (rc != SQLITE_OK) return Err{last_error(rc)};
  return success();
}

DbResult<bool> Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return Err{last_error(rc)};
}

DbStatus Statement::run() {
  for (;;) {
    auto row = step();
    if (!row) return Err{std::move(row).error()};
    if (!*row) return success();
  }
}

DbError Statement::wrong_type(int column) const {
  DbError e;
  e.kind = DbError::Kind::InvalidColumnType;
  e.column = column;
  // SQLite answers a null name when it runs out of memory.
  const char* name = sqlite3_column_name(stmt_, column);
  e.column_name = name ? name : "";
  e.type_name = storage_type_name(sqlite3_column_type(stmt_, column));
  return e;
}

DbResult<std::string_view> Statement::text_view(int column) const {
  // The type is asked first because SQLite leaves it undefined once a column call has converted
  // the value.
  if (sqlite3_column_type(stmt_, column) != SQLITE_TEXT) return Err{wrong_type(column)};
  // The library wants the pointer asked for before the length.
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column));
  const std::string_view value = bytes != nullptr ? std::string_view(bytes, size) : std::string_view();
  // SQLite stores text without checking its encoding, so ill-formed bytes are caught here.
  if (auto fault = find_utf8_fault(value)) {
    DbError e;
    e.kind = DbError::Kind::InvalidUtf8;
    e.column = column;
    e.detail = "Conversion error from type Text at index: " + std::to_string(column) + ", " + fault->description;
    return Err{std::move(e)};
  }
  return value;
}

DbResult<std::string> Statement::text(int column) const {
  auto value = text_view(column);
  if (!value) return Err{std::move(value).error()};
  return std::string(*value);
}

DbResult<std::optional<std::string>> Statement::optional_text(int column) const {
  if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::optional<std::string>{};
  auto value = text(column);
  if (!value) return Err{std::move(value).error()};
  return std::optional<std::string>{std::move(value).value()};
}

DbResult<std::int64_t> Statement::int64(int column) const {
  // A Real such as 3.0 is refused too, not truncated.
  if (sqlite3_column_type(stmt_, column) != SQLITE_INTEGER) return Err{wrong_type(column)};
  return static_cast<std::int64_t>(sqlite3_column_int64(stmt_, column));
}

DbResult<std::int32_t> Statement::int32(int column) const {
  auto value = int64(column);
  if (!value) return Err{std::move(value).error()};
  // 2147483648 is one above the maximum, so it fails with the value kept in the error instead of
  // wrapping.
  if (*value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max()) {
    DbError e;
    e.kind = DbError::Kind::IntegerOutOfRange;
    e.column = column;
    e.value = *value;
    return Err{std::move(e)};
  }
  return static_cast<std::int32_t>(*value);
}

}  // namespace quelmora
