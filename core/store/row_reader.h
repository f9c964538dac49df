#pragma once
// Reads the columns of the current row one after the other for a record. The first
// read that fails is kept and every later read answers an empty value without looking,
// so a mapper reads all its fields in column order and checks once, in finish().

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "store/db_error.h"
#include "store/statement.h"

namespace quelmora {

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

}  // namespace quelmora
