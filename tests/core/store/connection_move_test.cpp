// A connection handed on by moving keeps watching the file it opened: the commit hook
// looks at the identity the connection owns, and that identity must travel with the
// handle, or the hook reads memory that has been freed and reused.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "store/database.h"
#include "support/temp_dir.h"

namespace quelmora::testing {
namespace {

namespace fs = std::filesystem;

std::string write_day(Connection& conn, const char* date) {
  auto done = conn.execute(std::string("INSERT INTO day_index (date) VALUES ('") + date + "')");
  return done ? "ok" : db_error_text(std::move(done).error());
}

TEST(ConnectionMove, AConnectionMovedTwiceStillRefusesWritesToAFileThatLeftItsPath) {
  TempDir dir;
  for (const char* folder : {"data", "earlier", "other"}) fs::create_directories(dir.path() / folder);
  const fs::path file = dir.path() / "data" / "quelmora.db";

  // Moved-to by assignment over a connection that is open on a file of its own.
  auto earlier = open_database(dir.path() / "earlier" / "quelmora.db");
  ASSERT_TRUE(earlier.ok());
  Connection moved_to = std::move(earlier).value();
  {
    auto opened = open_database(file);
    ASSERT_TRUE(opened.ok());
    Connection constructed(std::move(opened).value());
    moved_to = std::move(constructed);
  }
  // The moved-from connections are gone; a new one's identity may sit where theirs was.
  auto other = open_database(dir.path() / "other" / "quelmora.db");
  ASSERT_TRUE(other.ok());

  EXPECT_EQ(write_day(moved_to, "2024-03-07"), "ok");
  fs::rename(dir.path() / "data", dir.path() / "moved");
  EXPECT_EQ(write_day(moved_to, "2024-03-08"), "데이터 파일을 찾을 수 없습니다: " + file.string());
  fs::rename(dir.path() / "moved", dir.path() / "data");
  EXPECT_EQ(write_day(moved_to, "2024-03-09"), "ok");
  EXPECT_EQ(write_day(*other, "2024-03-07"), "ok");
}

}  // namespace
}  // namespace quelmora::testing
