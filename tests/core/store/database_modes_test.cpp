// The database and the files SQLite keeps beside it are the user's alone, whatever the
// umask; a database left open to others by an earlier version is closed to them when it
// is next opened.

#include <gtest/gtest.h>

#include "store/database.h"
#include "support/file_modes.h"
#include "support/temp_dir.h"

namespace quelmora::testing {
namespace {

namespace fs = std::filesystem;

class DatabaseModes : public ::testing::TestWithParam<mode_t> {};

TEST_P(DatabaseModes, ANewDatabaseAndEveryFileBesideItAreTheUsersAlone) {
  ScopedUmask mask(GetParam());
  TempDir dir;
  const fs::path db = dir.path() / "quelmora.db";
  auto conn = open_database(db);
  ASSERT_TRUE(conn.ok()) << db_error_text(conn.error());
  ASSERT_TRUE(conn->execute("INSERT INTO day_index (date) VALUES ('2026-03-07')").ok());
  EXPECT_EQ(mode_of(db), 0600);
  EXPECT_EQ(mode_of(db.string() + "-wal"), 0600);
  EXPECT_EQ(mode_of(db.string() + "-shm"), 0600);

  // The rollback journal, when the file is ever out of WAL mode, takes the same mode.
  ASSERT_TRUE(conn->execute_batch("PRAGMA journal_mode=DELETE; BEGIN; INSERT INTO day_index (date) "
                                  "VALUES ('2026-03-08');")
                  .ok());
  EXPECT_EQ(mode_of(db.string() + "-journal"), 0600);
  ASSERT_TRUE(conn->execute("COMMIT").ok());
}

TEST_P(DatabaseModes, ADatabaseOpenToOthersIsClosedToThemAtTheNextOpen) {
  ScopedUmask mask(GetParam());
  TempDir dir;
  const fs::path db = dir.path() / "quelmora.db";
  {
    auto conn = open_database(db);
    ASSERT_TRUE(conn.ok());
    ASSERT_TRUE(conn->execute("INSERT INTO day_index (date) VALUES ('2026-03-07')").ok());
  }
  ASSERT_EQ(::chmod(db.c_str(), 0664), 0);
  auto conn = open_database(db);
  ASSERT_TRUE(conn.ok());
  EXPECT_EQ(mode_of(db), 0600);
  EXPECT_EQ(mode_of(db.string() + "-wal"), 0600);
}

INSTANTIATE_TEST_SUITE_P(Umasks, DatabaseModes, ::testing::Values(mode_t{022}, mode_t{000}),
                         [](const auto& info) { return info.param == 0 ? "umask000" : "umask022"; });

}  // namespace
}  // namespace quelmora::testing
