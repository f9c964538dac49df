/*
 * Pins the exact wording db_error_text gives for SQLite errors with and without a message, an
 * empty result, a wrong column type and an out-of-range integer.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "store/db_error.h"

namespace quelmora {
namespace {

TEST(DbErrorText, EachKindOfFailure) {
  DbError column;
  column.kind = DbError::Kind::InvalidColumnType;
  column.type_name = "Null";
  column.column = 0;
  column.column_name = "text";
  DbError range;
  range.kind = DbError::Kind::IntegerOutOfRange;
  range.column = 3;
  // This is 2^32, one more than the largest unsigned 32-bit value.
  range.value = 4294967296;

  EXPECT_EQ(db_error_text(DbError::sqlite(SQLITE_CONSTRAINT_PRIMARYKEY, "UNIQUE constraint failed: priorities.id")),
            "UNIQUE constraint failed: priorities.id");
  // Without a message the text falls back to the code, SQLITE_BUSY being 5, and SQLite's own
  // description of it.
  EXPECT_EQ(db_error_text(DbError::sqlite(SQLITE_BUSY, std::nullopt)), "Error code 5: database is locked");
  EXPECT_EQ(db_error_text(DbError::no_rows()), "Query returned no rows");
  EXPECT_EQ(db_error_text(column), "Invalid column type Null at index: 0, name: text");
  EXPECT_EQ(db_error_text(range), "Integer 4294967296 out of range at index 3");
}

}  // namespace
}  // namespace quelmora
