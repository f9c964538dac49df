/*
 * Tests the two commands that turn a note into a card and a card into a note. A move deletes the
 * source row and inserts a new one in the other table, with a new id from the clock, so the tests
 * check what is carried over, what starts afresh and where the new row lands. The failing cases
 * compare board_rows() before and after, since a delete without its insert would lose the item.
 * Rows are set up by SQL, and the clock is stopped where an id has to clash.
 */
#include <fstream>

#include "boards/board_test.h"
#include "commands/boards/generate_id.h"

namespace quelmora::testing {
namespace {

class MovesTest : public BoardTest {};

TEST_F(MovesTest, ANoteBecomesACardAtTheEndOfBacklogUnderANewId) {
  // The note is done and has two attachments, neither of which reaches the card: a card has no
  // done field, and its attachment list starts as []. Positions 0 and 1 are taken, so it gets 2.
  sql("INSERT INTO kanban (id, text, column_name, sort_order) VALUES ('k0', 'c', 'backlog', 0), "
      "('k1', 'c', 'backlog', 1);"
      "INSERT INTO brain_dump (id, text, done, description, attachments) "
      "VALUES ('n', '메모 & 할 일', 1, '설명', '[\"1_a.txt\",\"2_b.txt\"]')");
  const std::string reply = ok("brain_dump_to_kanban", R"({"id":"n"})");
  const std::string created = scalar("SELECT created_at FROM kanban WHERE id = '18bcfe56800da5d7839'");
  const std::string card = R"({"id":"18bcfe56800da5d7839","text":"메모 & 할 일","columnName":"backlog","sortOrder":2,)"
                           R"("description":"설명","attachments":"[]","createdAt":)" + quoted(created) + "}";
  EXPECT_EQ(reply, card);
  // Both sides are parsed and written again the same way, so only the content is compared.
  EXPECT_EQ(okj("get_kanban_items")["backlog"][2].dump(), Json::parse(card).dump());
  // Deleted outright, not trashed or archived.
  EXPECT_EQ(scalar("SELECT count(*) FROM brain_dump"), "0");
  EXPECT_EQ(ok("get_trashed_items"), "[]");
  EXPECT_EQ(ok("get_archived_items"), "[]");
}

TEST_F(MovesTest, ANullTargetColumnMeansBacklogAndAGivenOneIsUsedAsReceived) {
  sql("INSERT INTO brain_dump (id, text) VALUES ('a', 'a'), ('b', 'b'), ('c', 'c');"
      "INSERT INTO kanban (id, text, column_name, sort_order) VALUES "
      "('r0', 'r', 'review', 0), ('r1', 'r', 'review', 1), ('r2', 'r', 'review', 2)");
  const Json to_review = okj("brain_dump_to_kanban", R"({"id":"a","targetColumn":"review"})");
  // Review holds positions 0 to 2, so the note lands at 3.
  EXPECT_EQ(to_review["columnName"], "review");
  EXPECT_EQ(to_review["sortOrder"], 3);
  EXPECT_EQ(okj("brain_dump_to_kanban", R"({"id":"b","targetColumn":null})")["columnName"], "backlog");
  // An empty column name is stored and answered, but shown in no column.
  const Json nowhere = okj("brain_dump_to_kanban", R"({"id":"c","targetColumn":""})");
  // An empty string is a given name, unlike null, and is not replaced by backlog. No card has that
  // name yet, so the position is 0.
  EXPECT_EQ(nowhere["columnName"], "");
  EXPECT_EQ(nowhere["sortOrder"], 0);
  EXPECT_EQ(scalar("SELECT count(*) FROM kanban WHERE column_name = ''"), "1");
  const Json board = okj("get_kanban_items");
  std::size_t shown = 0;
  for (const auto& [key, cards] : board.items()) shown += cards.size();
  // Three review cards, the note a in review and the note b in backlog make five; c is stored but
  // not shown.
  EXPECT_EQ(shown, 5u);
}

TEST_F(MovesTest, ACardBecomesAnUndoneNoteAndLeavesAGapInItsColumn) {
  for (int i = 0; i < 6; ++i) {
    sql("INSERT INTO kanban (id, text, column_name, sort_order, description, attachments) VALUES ('p" +
        std::to_string(i) + "', 'card', 'inProgress', " + std::to_string(i) + ", 'd', '[\"1_x\"]')");
  }
  const std::string reply = ok("kanban_to_brain_dump", R"({"id":"p4"})");
  const std::string created = scalar("SELECT created_at FROM brain_dump");
  EXPECT_EQ(reply, R"({"id":"18bcfe56800da5d7839","text":"card","done":false,"description":"d","attachments":"[]",)"
                   R"("createdAt":)" + quoted(created) + "}");
  EXPECT_EQ(ok("get_brain_dump_items"), "[" + reply + "]");
  // Position 4 left with the card, and 5 does not move down to fill the gap.
  EXPECT_EQ(scalar("SELECT group_concat(sort_order) FROM (SELECT sort_order FROM kanban ORDER BY sort_order)"),
            "0,1,2,3,5");
}

TEST_F(MovesTest, ThereAndBackMakesAThirdIdAndKeepsTheAttachedFiles) {
  // Real files are needed to show that a move, which empties the attachment list, does not delete
  // what the list named.
  std::ofstream(data_dir_ / "attachments" / "1_a.txt") << "a";
  std::ofstream(data_dir_ / "attachments" / "2_b.txt") << "b";
  sql("INSERT INTO brain_dump (id, text, done, attachments, created_at) "
      "VALUES ('n', 'note', 1, '[\"1_a.txt\",\"2_b.txt\"]', '2020-01-01 00:00:00');"
      "INSERT INTO brain_dump (id, text, created_at) VALUES ('other', 'other', '2021-01-01 00:00:00')");
  // Each move reads the clock once more, so the card and the returning note get different ids, and
  // neither is the old n.
  const std::string card_id = okj("brain_dump_to_kanban", R"({"id":"n"})")["id"];
  const Json note = okj("kanban_to_brain_dump", R"({"id":")" + card_id + R"("})");
  EXPECT_NE(note["id"], "n");
  EXPECT_NE(note["id"], card_id);
  // The note was done before it left; that state is not kept for the way back.
  EXPECT_EQ(note["done"], false);
  EXPECT_EQ(note["attachments"], "[]");
  const Json list = okj("get_brain_dump_items");
  ASSERT_EQ(list.size(), 2u);
  // The original note was from 2020 and would come before other from 2021 if its creation time had
  // been carried along.
  EXPECT_EQ(list[1]["id"], note["id"]);  // the newest creation time: last in the list
  EXPECT_TRUE(std::filesystem::exists(data_dir_ / "attachments" / "1_a.txt"));
  EXPECT_TRUE(std::filesystem::exists(data_dir_ / "attachments" / "2_b.txt"));
}

TEST_F(MovesTest, ArchivedAndTrashedRowsMoveLikeActiveOnes) {
  sql("INSERT INTO brain_dump (id, text, status) VALUES ('a', 'archived', 'archived');"
      "INSERT INTO kanban (id, text, status, deleted_at) VALUES ('t', 'trashed', 'deleted', datetime('now'))");
  EXPECT_EQ(okj("brain_dump_to_kanban", R"({"id":"a"})")["text"], "archived");
  EXPECT_EQ(okj("kanban_to_brain_dump", R"({"id":"t"})")["text"], "trashed");
  // Each table ends with one row, active and without a deletion time: the new row takes neither
  // the archived status nor the trash time of its source.
  EXPECT_EQ(scalar("SELECT group_concat(status || IFNULL(deleted_at, '-')) FROM "
                   "(SELECT status, deleted_at FROM brain_dump UNION ALL SELECT status, deleted_at FROM kanban)"),
            "active-,active-");
}

TEST_F(MovesTest, AnIdThatNamesNoSourceRowChangesNothing) {
  sql("INSERT INTO brain_dump (id, text) VALUES ('n', 'note');"
      "INSERT INTO kanban (id, text) VALUES ('k', 'card')");
  const std::string before = board_rows();
  const std::pair<const char*, const char*> calls[] = {
      {"brain_dump_to_kanban", R"({"id":"missing"})"},
      {"kanban_to_brain_dump", R"({"id":"missing"})"},
      // The id of a row of the other board.
      {"brain_dump_to_kanban", R"({"id":"k","targetColumn":"done"})"},
      {"kanban_to_brain_dump", R"({"id":"n"})"},
  };
  // A move has to read its source row first, so an unknown id is an error here, where the updating
  // commands answer null.
  for (const auto& [command, args] : calls) EXPECT_EQ(err(command, args), "Query returned no rows") << command;
  EXPECT_EQ(board_rows(), before);
}

TEST_F(MovesTest, AnInsertRefusedForItsIdRollsTheDeleteBack) {
  clock_running_ = false;
  // With the clock stopped this is exactly the id that the next command will make, so a row can
  // occupy it beforehand.
  const std::string taken = generate_id();
  sql("INSERT INTO brain_dump (id, text) VALUES ('n', 'note');"
      "INSERT INTO kanban (id, text) VALUES ('" + taken + "', 'card made this millisecond');"
      "INSERT INTO brain_dump (id, text) VALUES ('" + taken + "x', 'x')");
  const std::string before = board_rows();
  // The clash is in kanban only, because the note holding the same id still has an x at its end.
  // The unchanged snapshot shows that n is still there.
  EXPECT_EQ(err("brain_dump_to_kanban", R"({"id":"n"})"), "UNIQUE constraint failed: kanban.id");
  EXPECT_EQ(board_rows(), before);

  // Dropping the x makes the id taken in brain_dump as well, which sets up the same clash for the
  // opposite direction.
  sql("UPDATE brain_dump SET id = '" + taken + "' WHERE id = '" + taken + "x'");
  sql("INSERT INTO kanban (id, text) VALUES ('k', 'card')");
  const std::string before_back = board_rows();
  EXPECT_EQ(err("kanban_to_brain_dump", R"({"id":"k"})"), "UNIQUE constraint failed: brain_dump.id");
  EXPECT_EQ(board_rows(), before_back);
  // No transaction is left open behind the failure.
  clock_running_ = true;
  // The clock answers its present value before it moves on, so without this step the next id would
  // still be the taken one.
  ++millis_;
  EXPECT_EQ(okj("kanban_to_brain_dump", R"({"id":"k"})")["text"], "card");
}

TEST_F(MovesTest, AMoveOnAPoisonedLockAnswersItsText) {
  sql("INSERT INTO brain_dump (id, text) VALUES ('n', 'note')");
  poison();
  EXPECT_EQ(err("brain_dump_to_kanban", R"({"id":"n"})"), "poisoned lock: another task failed inside");
  // No card n exists, yet the answer is the lock's text and not "Query returned no rows": the lock
  // is taken before the row is looked for.
  EXPECT_EQ(err("kanban_to_brain_dump", R"({"id":"n"})"), "poisoned lock: another task failed inside");
}

}  // namespace
}  // namespace quelmora::testing
