/*
 * Checks what open_database makes of a path: a new file, a file it has already set up, a file with
 * an earlier table layout, and paths or contents it must refuse. Two helpers read the schema back
 * through SQLite's own catalogue, so the tests compare real column order and object names. The
 * last test uses the store fixture instead and checks the defaults that new board rows receive.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "store/database.h"
#include "store/queries.h"
#include "support/test_store.h"

namespace quelmora::testing {
namespace {

std::vector<std::string> column_names(Connection& conn, const std::string& table) {
  auto rows = query_rows<std::string>(conn, "SELECT name FROM pragma_table_info(?) ORDER BY cid",
                                      [](const Statement& row) { return row.text(0); }, table);
  EXPECT_TRUE(rows.ok());
  return rows.ok() ? *rows : std::vector<std::string>{};
}

// Leaves out names starting with sqlite_, such as the indexes SQLite creates by itself for text
// primary keys. Sorting by type first puts indexes ahead of tables in the expected lists.
std::vector<std::string> schema_objects(Connection& conn) {
  auto rows = query_rows<std::string>(
      conn, "SELECT type || ' ' || name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name",
      [](const Statement& row) { return row.text(0); });
  EXPECT_TRUE(rows.ok());
  return rows.ok() ? *rows : std::vector<std::string>{};
}

TEST(OpenDatabase, NewFileGetsFiveTablesThreeIndexesAndAttachmentsLast) {
  TempDir dir;
  auto conn = open_database(dir.path() / "quelmora.db");
  ASSERT_TRUE(conn.ok()) << db_error_text(conn.error());
  EXPECT_EQ(schema_objects(*conn),
            (std::vector<std::string>{"index idx_kanban_column", "index idx_priorities_date",
                                      "index idx_time_blocks_date", "table brain_dump", "table day_index",
                                      "table kanban", "table priorities", "table time_blocks"}));
  EXPECT_EQ(column_names(*conn, "brain_dump"),
            (std::vector<std::string>{"id", "text", "done", "description", "status", "deleted_at", "created_at",
                                      "attachments"}));
  EXPECT_EQ(column_names(*conn, "kanban"),
            (std::vector<std::string>{"id", "text", "column_name", "sort_order", "description", "status",
                                      "deleted_at", "created_at", "attachments"}));
  EXPECT_EQ(column_names(*conn, "priorities"),
            (std::vector<std::string>{"id", "date", "sort_order", "text", "done"}));
  EXPECT_EQ(column_names(*conn, "time_blocks"),
            (std::vector<std::string>{"id", "date", "start_slot", "end_slot", "title", "category"}));

  // WAL mode is stored in the file, but foreign key enforcement is a setting of each connection,
  // so both are read through the connection that open_database returned.
  auto mode = conn->prepare("PRAGMA journal_mode");
  ASSERT_TRUE(mode.ok());
  ASSERT_TRUE(*mode->step());
  EXPECT_EQ(*mode->text(0), "wal");
  auto keys = conn->prepare("PRAGMA foreign_keys");
  ASSERT_TRUE(keys.ok());
  ASSERT_TRUE(*keys->step());
  EXPECT_EQ(*keys->int64(0), 1);
}

TEST(OpenDatabase, SecondOpenLeavesTheSchemaUnchanged) {
  TempDir dir;
  // Declared outside the block so that the names outlive the first connection, which closes before
  // the second open.
  std::vector<std::string> first;
  {
    auto conn = open_database(dir.path() / "quelmora.db");
    ASSERT_TRUE(conn.ok());
    first = column_names(*conn, "kanban");
  }
  auto again = open_database(dir.path() / "quelmora.db");
  ASSERT_TRUE(again.ok()) << db_error_text(again.error());
  EXPECT_EQ(column_names(*again, "kanban"), first);
  // Five tables and three indexes: a second open neither adds nor drops one.
  EXPECT_EQ(schema_objects(*again).size(), 8u);
}

TEST(OpenDatabase, EarlierLayoutGainsColumnsWithDefaultsAndTodoCardsMoveToBacklog) {
  TempDir dir;
  const auto path = dir.path() / "quelmora.db";
  {
    // Opens the file without the schema setup, so the older tables can be created by hand before
    // open_database sees them.
    auto raw = Connection::open(path);
    ASSERT_TRUE(raw.ok());
    ASSERT_TRUE(raw->execute_batch(R"(
      CREATE TABLE brain_dump (id TEXT PRIMARY KEY, text TEXT NOT NULL, done INTEGER NOT NULL DEFAULT 0,
                               created_at TEXT NOT NULL DEFAULT (datetime('now')));
      CREATE TABLE kanban (id TEXT PRIMARY KEY, text TEXT NOT NULL, column_name TEXT NOT NULL DEFAULT 'backlog',
                           sort_order INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL DEFAULT (datetime('now')));
      INSERT INTO brain_dump (id, text) VALUES ('n1', 'note');
      INSERT INTO kanban (id, text, column_name) VALUES ('c1', 'card', 'todo'), ('c2', 'other', 'review');
    )").ok());
  }
  auto conn = open_database(path);
  ASSERT_TRUE(conn.ok()) << db_error_text(conn.error());
  // Added columns land after created_at, because SQLite appends them, so the order differs from
  // that of a new file. Code reading these tables can't rely on column positions being the same in
  // both.
  EXPECT_EQ(column_names(*conn, "brain_dump"),
            (std::vector<std::string>{"id", "text", "done", "created_at", "description", "status", "deleted_at",
                                      "attachments"}));
  auto note = conn->prepare("SELECT description, status, deleted_at IS NULL, attachments FROM brain_dump");
  ASSERT_TRUE(note.ok());
  ASSERT_TRUE(*note->step());
  EXPECT_EQ(*note->text(0), "");
  EXPECT_EQ(*note->text(1), "active");
  EXPECT_EQ(*note->int64(2), 1);
  EXPECT_EQ(*note->text(3), "[]");

  auto cards = query_rows<std::string>(
      *conn, "SELECT id || ':' || column_name || ':' || status || ':' || attachments FROM kanban ORDER BY id",
      [](const Statement& row) { return row.text(0); });
  ASSERT_TRUE(cards.ok());
  EXPECT_EQ(*cards, (std::vector<std::string>{"c1:backlog:active:[]", "c2:review:active:[]"}));
}

TEST(OpenDatabase, FileThatIsNotADatabaseFails) {
  TempDir dir;
  const auto path = dir.path() / "quelmora.db";
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // open. They lack the header SQLite expects.
  std::ofstream(path) << std::string(4096, 'x');
  auto conn = open_database(path);
  ASSERT_FALSE(conn.ok());
  EXPECT_EQ(db_error_text(conn.error()), "file is not a database");
}

// SQLite can create a missing file but not its missing parent folder.
TEST(OpenDatabase, MissingFolderFails) {
  TempDir dir;
  auto conn = open_database(dir.path() / "absent" / "quelmora.db");
  ASSERT_FALSE(conn.ok());
  EXPECT_EQ(db_error_text(conn.error()), "unable to open database file");
}

TEST(OpenDatabase, PathWithNulIsRefusedNotAltered) {
  TempDir dir;
  // The length is given because a plain C string would stop at the NUL: 4 + 1 + 7 = 12 characters.
  auto conn = open_database(dir.path() / std::string("quel\0mora.db", 12));
  ASSERT_FALSE(conn.ok());
  // A path cut at the NUL would have created a file named quel.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "quel"));
}

class StoreDefaults : public StoreTest {};

TEST_F(StoreDefaults, NewBoardRowsGetUtcCreationTimeAndEmptyAttachmentList) {
  // Names only id and text, so every other column takes its default.
  sql("INSERT INTO brain_dump (id, text) VALUES ('n', 'x'); INSERT INTO kanban (id, text) VALUES ('k', 'y');");
  for (const char* table : {"brain_dump", "kanban"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(scalar(std::string("SELECT attachments FROM ") + table), "[]");
    // The 5 seconds allow for a slow run, while a local time from another zone would be off by far
    // more.
    EXPECT_EQ(scalar(std::string("SELECT abs(strftime('%s', created_at) - strftime('%s', 'now')) <= 5 FROM ") + table),
              "1");
    // Fixes the text form too: a space between date and time, and no fraction or zone suffix.
    EXPECT_EQ(scalar(std::string("SELECT created_at GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] "
                                 "[0-9][0-9]:[0-9][0-9]:[0-9][0-9]' FROM ") + table),
              "1");
  }
}

}  // namespace
}  // namespace quelmora::testing
