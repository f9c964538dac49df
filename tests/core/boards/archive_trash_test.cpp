/*
 * Drives the archive and trash commands over the two tables brain_dump and kanban, and checks both
 * the replies and the rows left behind. Rows are planted with direct SQL where a test needs a
 * chosen id, status or time, and through the add commands where a generated id will do. A command
 * then runs through ok, okj or err, and scalar or board_rows reads the outcome from the database.
 * Listing the trash also purges it, so get_trashed_items changes state and the counts that follow
 * it depend on that order.
 */
#include <sqlite3.h>

#include <chrono>

#include "boards/board_test.h"
#include "store/connection.h"

namespace quelmora::testing {
namespace {

// Flattening a listing into one string lets a single comparison check the table, the id and the
// order of the rows together.
class ArchiveTrashTest : public BoardTest {
 protected:
  // "source:id" of a listing, in the order answered.
  std::string listed(const std::string& command) {
    std::string out;
    const Json items = okj(command);
    for (const auto& item : items) {
      // The blank goes before each item but the first, so two rows give "brain_dump:a kanban:b"
      // and an empty listing gives an empty string.
      if (!out.empty()) out += ' ';
      out += item["source"].get<std::string>() + ":" + item["id"].get<std::string>();
    }
    return out;
  }
};

TEST_F(ArchiveTrashTest, ASourceOtherThanTheTwoTableNamesIsRefused) {
  // The id exists in both tables, so a source wrongly accepted would change a row and show in the
  // comparison of board_rows at the end.
  sql("INSERT INTO brain_dump (id, text) VALUES ('x', 'note');"
      "INSERT INTO kanban (id, text) VALUES ('x', 'card')");
  const std::string before = board_rows();
  // The match has to be exact: a capital, a trailing blank or a hyphen for the underscore is
  // enough to be refused. Eight sources against three commands make 24 refusals.
  const char* sources[] = {"Kanban", "trash", "", "kanban ", "BRAIN_DUMP", "brain-dump",
                           "kanban WHERE 1=1; DROP TABLE kanban; --", "priorities"};
  const char* commands[] = {"archive_item", "restore_item", "permanent_delete_item"};
  for (const char* command : commands) {
    for (const char* source : sources) {
      EXPECT_EQ(err(command, Json{{"id", "x"}, {"source", source}}.dump()), "Invalid source")
          << command << " " << source;
    }
  }
  EXPECT_EQ(board_rows(), before);
}

TEST_F(ArchiveTrashTest, APoisonedLockIsAnsweredBeforeTheSourceIsLookedAt) {
  poison();
  for (const char* command : {"archive_item", "restore_item", "permanent_delete_item"}) {
    // The source "trash" is itself invalid, so getting the lock's error instead of "Invalid
    // source" shows which check comes first.
    EXPECT_EQ(err(command, R"({"id":"x","source":"trash"})"), "poisoned lock: another task failed inside");
  }
  for (const char* command : {"get_archived_items", "get_trashed_items", "empty_trash"}) {
    EXPECT_EQ(err(command), "poisoned lock: another task failed inside");
  }
}

TEST_F(ArchiveTrashTest, TheRowCommandsTouchOnlyTheNamedTable) {
  // Ids are unique within a table only, so the pair of table and id names a row. Both tables hold
  // "same" here to show that the source picks between them.
  sql("INSERT INTO brain_dump (id, text) VALUES ('same', 'note');"
      "INSERT INTO kanban (id, text) VALUES ('same', 'card')");
  EXPECT_EQ(ok("archive_item", R"({"id":"same","source":"kanban"})"), "null");
  // Each table holds one row, so the subqueries need no WHERE. The note stays active while the
  // card is archived.
  EXPECT_EQ(scalar("SELECT (SELECT status FROM brain_dump) || ',' || (SELECT status FROM kanban)"), "active,archived");
  EXPECT_EQ(ok("permanent_delete_item", R"({"id":"same","source":"brain_dump"})"), "null");
  EXPECT_EQ(scalar("SELECT (SELECT count(*) FROM brain_dump) || ',' || (SELECT count(*) FROM kanban)"), "0,1");

  // An id that matches no row is no error: the commands answer null and leave both tables as they
  // were.
  const std::string before = board_rows();
  for (const char* command : {"archive_item", "restore_item", "permanent_delete_item"}) {
    for (const char* source : {"kanban", "brain_dump"}) {
      EXPECT_EQ(ok(command, Json{{"id", "missing"}, {"source", source}}.dump()), "null") << command << source;
    }
  }
  EXPECT_EQ(board_rows(), before);
}

TEST_F(ArchiveTrashTest, ArchiveAndRestoreMoveARowOffAndBackOntoItsBoard) {
  // The ids are generated by the add commands, so they are taken from the replies and used in the
  // later requests.
  const std::string note = okj("add_brain_dump_item", R"({"text":"메모"})")["id"];
  const std::string card = okj("add_kanban_item", R"({"text":"카드","column":"review","description":"d"})")["id"];
  ok("archive_item", Json{{"id", note}, {"source", "brain_dump"}}.dump());
  ok("archive_item", Json{{"id", card}, {"source", "kanban"}}.dump());
  EXPECT_EQ(ok("get_brain_dump_items"), "[]");
  EXPECT_EQ(okj("get_kanban_items")["review"].size(), 0u);

  const Json archived = okj("get_archived_items");
  ASSERT_EQ(archived.size(), 2u);
  // The creation time is set when the card is added and cannot be known beforehand, so the
  // expected reply is built from the stored value.
  const std::string created = scalar("SELECT created_at FROM kanban");
  // The card is at index 1 because the archive lists notes before cards. Parsing and dumping the
  // expected text gives both sides the same formatting.
  EXPECT_EQ(archived[1].dump(), Json::parse(R"({"id":")" + card + R"(","text":"카드","description":"d",)"
                                            R"("source":"kanban","status":"archived","deletedAt":null,)"
                                            R"("createdAt":)" + quoted(created) + "}")
                                    .dump());
  EXPECT_EQ(archived[0]["source"], "brain_dump");

  ok("restore_item", Json{{"id", card}, {"source", "kanban"}}.dump());
  // The card returns to the column it was added to, so archiving must leave the column in the row.
  const Json review = okj("get_kanban_items")["review"];
  ASSERT_EQ(review.size(), 1u);
  EXPECT_EQ(review[0]["id"], card);
  EXPECT_EQ(review[0]["sortOrder"], 0);
  EXPECT_EQ(listed("get_archived_items"), "brain_dump:" + note);
}

TEST_F(ArchiveTrashTest, RestoringATrashedRowClearsItsDeletionTime) {
  // The date is far past the 30 days. If restoring left it in place, it would still be there for a
  // later purge to act on.
  sql("INSERT INTO brain_dump (id, text, status, deleted_at) VALUES ('t', 'note', 'deleted', '2020-01-01 00:00:00')");
  ok("restore_item", R"({"id":"t","source":"brain_dump"})");
  // In SQL, joining text with NULL gives NULL, so IFNULL turns a cleared time into text that can
  // be compared.
  EXPECT_EQ(scalar("SELECT status || ',' || IFNULL(deleted_at, 'NULL') FROM brain_dump"), "active,NULL");
  // Trashing it again starts a fresh 30 days: the next listing keeps it.
  ok("delete_brain_dump_item", R"({"id":"t"})");
  EXPECT_EQ(listed("get_trashed_items"), "brain_dump:t");
}

TEST_F(ArchiveTrashTest, RestoringATrashedCardTwiceLeavesItOnceInItsPlace) {
  sql("INSERT INTO kanban (id, text, column_name, sort_order) VALUES ('a', 'first', 'ready', 0), "
      "('t', 'second', 'ready', 1)");
  ok("delete_kanban_item", R"({"id":"t"})");
  const std::string restore = R"({"id":"t","source":"kanban"})";
  EXPECT_EQ(ok("restore_item", restore), "null");
  // The state after the first restore is the reference: restoring a row that is already active
  // must not move it, renumber it or add a second one.
  const std::string once = board_rows();
  EXPECT_EQ(ok("restore_item", restore), "null");
  EXPECT_EQ(board_rows(), once);
  const Json ready = okj("get_kanban_items")["ready"];
  ASSERT_EQ(ready.size(), 2u);
  EXPECT_EQ(ready[1]["id"], "t");
  EXPECT_EQ(ready[1]["sortOrder"], 1);
  EXPECT_EQ(ok("get_trashed_items"), "[]");
}

TEST_F(ArchiveTrashTest, ArchivingATrashedRowKeepsItsDeletionTime) {
  sql("INSERT INTO kanban (id, text, status, deleted_at) VALUES ('t', 'card', 'deleted', '2024-01-01 00:00:00')");
  ok("archive_item", R"({"id":"t","source":"kanban"})");
  // Archiving changes the status alone. A row taken from the trash into the archive still reports
  // when it was trashed.
  EXPECT_EQ(okj("get_archived_items")[0]["deletedAt"], "2024-01-01 00:00:00");
}

TEST_F(ArchiveTrashTest, TheArchiveListsNotesFirstEachPartNewestFirst) {
  // k-later is dated an hour ahead, the newest of all, yet it comes after both notes: the table
  // decides first, then the time. The active card and the trashed note must not appear.
  sql("INSERT INTO brain_dump (id, text, status, created_at) VALUES "
      "('n-old', 'n', 'archived', datetime('now', '-3 days')), ('n-today', 'n', 'archived', datetime('now'));"
      "INSERT INTO kanban (id, text, status, created_at) VALUES "
      "('k-yesterday', 'k', 'archived', datetime('now', '-1 days')), ('k-later', 'k', 'archived', "
      "datetime('now', '+1 hours')), ('k-active', 'k', 'active', datetime('now'));"
      "INSERT INTO brain_dump (id, text, status, created_at) VALUES ('n-trash', 'n', 'deleted', datetime('now'))");
  EXPECT_EQ(listed("get_archived_items"), "brain_dump:n-today brain_dump:n-old kanban:k-later kanban:k-yesterday");
}

// The purge compares deleted_at with the database's time 30 days back, to the second.
TEST_F(ArchiveTrashTest, TheTrashPurgesRowsTrashedMoreThanThirtyDaysAgo) {
  // Both tables get the same seven rows. "almost" is one hour short of 30 days and stays,
  // "expired" is one second over and goes. "undated" stays because a comparison with NULL is not
  // true, and the two "old" rows stay because their status is not "deleted".
  for (const char* table : {"brain_dump", "kanban"}) {
    sql(std::string("INSERT INTO ") + table + " (id, text, status, deleted_at) VALUES "
        "('recent', 'x', 'deleted', datetime('now', '-1 days')),"
        "('almost', 'x', 'deleted', datetime('now', '-29 days', '-23 hours')),"
        "('expired', 'x', 'deleted', datetime('now', '-30 days', '-1 seconds')),"
        "('ancient', 'x', 'deleted', '2001-01-01 00:00:00'),"
        "('undated', 'x', 'deleted', NULL),"
        "('old-archive', 'x', 'archived', '2001-01-01 00:00:00'),"
        "('old-active', 'x', 'active', '2001-01-01 00:00:00')");
  }
  EXPECT_EQ(listed("get_trashed_items"),
            "brain_dump:recent brain_dump:almost brain_dump:undated kanban:recent kanban:almost kanban:undated");
  // These counts must come after the listing above, which is what ran the purge.
  EXPECT_EQ(scalar("SELECT count(*) FROM brain_dump WHERE id IN ('expired', 'ancient')"), "0");
  EXPECT_EQ(scalar("SELECT count(*) FROM kanban WHERE id IN ('expired', 'ancient')"), "0");
  EXPECT_EQ(scalar("SELECT count(*) FROM brain_dump WHERE id IN ('old-archive', 'old-active', 'undated')"), "3");
  EXPECT_EQ(scalar("SELECT count(*) FROM kanban WHERE id IN ('old-archive', 'old-active', 'undated')"), "3");
  // Index 2 is "undated": among the notes, the row without a time sorts after the dated ones.
  const Json trash = okj("get_trashed_items");
  EXPECT_TRUE(trash[2]["deletedAt"].is_null());
  EXPECT_EQ(trash[2]["status"], "deleted");
}

TEST_F(ArchiveTrashTest, AFailingPurgeDoesNotHideTheTrash) {
  // The trigger aborts each DELETE on brain_dump, so the purge fails there, and the listing must
  // still answer with the expired row.
  sql("INSERT INTO brain_dump (id, text, status, deleted_at) VALUES ('old', 'x', 'deleted', '2001-01-01 00:00:00');"
      "CREATE TRIGGER keep_notes BEFORE DELETE ON brain_dump BEGIN SELECT RAISE(ABORT, 'kept'); END");
  EXPECT_EQ(listed("get_trashed_items"), "brain_dump:old");
}

// Another program holding the file's write lock: the purge may fail, but it must not keep
// the listing, and every command queued behind it, waiting the connection's full wait
// (once per table, as it did). The listing answers, with the row the purge could not
// take, and the next listing once the lock has gone purges it.
TEST_F(ArchiveTrashTest, ThePurgeUnderAnotherProgramsLockWaitsOnlyBrieflyAndTheTrashIsListed) {
  // Each table holds an expired row, so the purge has work to do in both while the lock is held.
  sql("INSERT INTO brain_dump (id, text, status, deleted_at) VALUES ('old', 'x', 'deleted', '2001-01-01 00:00:00'),"
      "  ('recent', 'x', 'deleted', datetime('now', '-1 days'));"
      "INSERT INTO kanban (id, text, status, deleted_at) VALUES ('old', 'x', 'deleted', '2001-01-01 00:00:00')");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((data_dir_ / "quelmora.db").c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without a write, and still lets other
  // connections read. That is why the listing can answer while the purge cannot delete.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  const auto started = std::chrono::steady_clock::now();
  const std::string listed_under_lock = listed("get_trashed_items");
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(listed_under_lock, "brain_dump:recent brain_dump:old kanban:old");
  // Far above the short wait, however slow the machine; one full wait was the fault.
  EXPECT_LT(waited, std::chrono::milliseconds(kCommandBusyWaitMs));
  // A busy timeout belongs to the connection and lasts beyond one statement, so a wait shortened
  // for the purge has to be put back before the next command.
  EXPECT_EQ(scalar("PRAGMA busy_timeout"), std::to_string(kCommandBusyWaitMs)) << "the next command waits in full";

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(listed("get_trashed_items"), "brain_dump:recent");
}

TEST_F(ArchiveTrashTest, EmptyTrashRemovesOnlyTrashedRows) {
  // Emptying a trash that holds nothing succeeds.
  EXPECT_EQ(ok("empty_trash"), "null");
  sql("INSERT INTO brain_dump (id, text, status) VALUES ('a', 'x', 'active'), ('r', 'x', 'archived'), "
      "('t', 'x', 'deleted');"
      "INSERT INTO kanban (id, text, status) VALUES ('a', 'x', 'active'), ('r', 'x', 'archived'), "
      "('t', 'x', 'deleted')");
  EXPECT_EQ(ok("empty_trash"), "null");
  EXPECT_EQ(ok("get_trashed_items"), "[]");
  EXPECT_EQ(listed("get_archived_items"), "brain_dump:r kanban:r");
  // The two counts are strings, so "1" and "1" join to "11": one active row left in each table.
  EXPECT_EQ(scalar("SELECT count(*) FROM brain_dump WHERE status = 'active'") +
                scalar("SELECT count(*) FROM kanban WHERE status = 'active'"),
            "11");
}

TEST_F(ArchiveTrashTest, EmptyTrashRunsWithoutATransaction) {
  // The trigger lets the deletion in brain_dump pass and stops the one in kanban. Neither row has
  // a deletion time, so the purge inside the later listing leaves them alone.
  sql("INSERT INTO brain_dump (id, text, status) VALUES ('t', 'x', 'deleted');"
      "INSERT INTO kanban (id, text, status) VALUES ('t', 'x', 'deleted');"
      "CREATE TRIGGER keep_cards BEFORE DELETE ON kanban BEGIN SELECT RAISE(ABORT, 'cards are kept'); END");
  EXPECT_EQ(err("empty_trash"), "cards are kept");
  // The note is gone although the command failed: what was deleted before the error is not rolled
  // back.
  EXPECT_EQ(listed("get_trashed_items"), "kanban:t");
}

TEST_F(ArchiveTrashTest, PermanentDeleteRemovesARowWhateverItsStatus) {
  // The card is still active, so a permanent delete does not require a row to pass through the
  // trash first.
  const std::string id = okj("add_kanban_item", R"({"text":"x","column":"done"})")["id"];
  ok("permanent_delete_item", Json{{"id", id}, {"source", "kanban"}}.dump());
  EXPECT_EQ(scalar("SELECT count(*) FROM kanban"), "0");
}

TEST_F(ArchiveTrashTest, AnUnreadableRowFailsTheListing) {
  // SQLite keeps a blob as a blob even in a text column. One such value fails the whole listing
  // instead of being skipped, and the error names the column with an index counted from 0.
  sql("INSERT INTO kanban (id, text, status, deleted_at) VALUES ('t', 'x', 'deleted', x'00')");
  EXPECT_EQ(err("get_trashed_items"), "Invalid column type Blob at index: 5, name: deleted_at");
  sql("INSERT INTO brain_dump (id, text, description, status) VALUES ('a', 'x', x'00', 'archived')");
  EXPECT_EQ(err("get_archived_items"), "Invalid column type Blob at index: 2, name: description");
}

}  // namespace
}  // namespace quelmora::testing
