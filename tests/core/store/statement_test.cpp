/*
 * Checks that binding empty text gives SQL a zero-length text value.
 */
#include <gtest/gtest.h>

#include "store/database.h"
#include "support/temp_dir.h"

namespace quelmora {
namespace {

TEST(StatementBind, EmptyTextIsBoundAsEmptyTextNotNull) {
  testing::TempDir dir;
  auto conn = open_database(dir.path() / "quelmora.db");
  ASSERT_TRUE(conn.ok());
  auto stmt = conn->prepare("SELECT typeof(?1), length(?1), typeof(?2)");
  ASSERT_TRUE(stmt.ok());
  // A default string_view holds a null data pointer, and sqlite3_bind_text binds NULL for one.
  // length(NULL) would be NULL, not 0.
  ASSERT_TRUE(stmt->bind_all(std::string_view{}, std::string()).ok());
  ASSERT_TRUE(*stmt->step());
  EXPECT_EQ(*stmt->text(0), "text");
  EXPECT_EQ(*stmt->int64(1), 0);
  EXPECT_EQ(*stmt->text(2), "text");
}

}  // namespace
}  // namespace quelmora
