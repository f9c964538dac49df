/*
 * Tests the card commands, the numbering of positions inside a column and the text of the whole
 * board. Cards are mostly placed by SQL, so that a test can choose column, position and status
 * freely, then a command runs through the gateway and the result is read back as "id:position" or
 * straight from the table. Failures are forced with triggers, a deferred foreign key and values
 * out of range, to show that a command changes everything or nothing and leaves no transaction
 * open. One test builds the board a second way, from records, and requires the same bytes or the
 * same error.
 */
#include "boards/board_test.h"
#include "commands/boards/board_rows.h"
#include "records/json_writer.h"
#include "store/database.h"
#include "support/edge_texts.h"

namespace quelmora::testing {
namespace {

class KanbanTest : public BoardTest {
 protected:
  // "id:position" of the column's cards as the board answers them.
  std::string column(const std::string& key) {
    std::string out;
    // The board needs a name: okj returns it by value, and a loop straight over okj(...)[key]
    // could outlive the temporary it points into.
    const Json board = okj("get_kanban_items");
    for (const auto& card : board[key]) {
      if (!out.empty()) out += ' ';
      out += card["id"].get<std::string>() + ":" + std::to_string(card["sortOrder"].get<int>());
    }
    return out;
  }
  // Uses invoke so that a failed reply comes back as text too, with the same "error: " mark that
  // board_through_records sets, and the two can be compared in both outcomes.
  std::string board_through_gateway() {
    const Reply reply = invoke("get_kanban_items");
    return reply.ok ? reply.text : "error: " + reply.text;
  }
  // Writes the row directly, so positions may repeat or leave gaps and the column may be one the
  // board does not know. The values are pasted into the statement and must not hold a single
  // quote.
  void card(const std::string& id, const std::string& column, int position, const std::string& status = "active") {
    sql("INSERT INTO kanban (id, text, column_name, sort_order, status) VALUES ('" + id + "', 'card " + id +
        "', '" + column + "', " + std::to_string(position) + ", '" + status + "')");
  }
};

TEST_F(KanbanTest, ANewDatabaseHasFiveEmptyColumns) {
  // Compared as text: empty columns are still listed, and in this order.
  EXPECT_EQ(ok("get_kanban_items"), R"({"backlog":[],"ready":[],"inProgress":[],"review":[],"done":[]})");
}

// The first card of an empty column gets position 0 and the next one 1. The creation time is read
// from the row because it is not known in advance.
TEST_F(KanbanTest, AddAnswersTheNewCardAtTheColumnsNextPosition) {
  const std::string reply = ok("add_kanban_item", R"({"text":"첫 카드","column":"inProgress"})");
  const std::string created = scalar("SELECT created_at FROM kanban");
  const std::string card = R"({"id":"18bcfe56800da5d7839","text":"첫 카드","columnName":"inProgress","sortOrder":0,)"
                           R"("description":"","attachments":"[]","createdAt":)" + quoted(created) + "}";
  EXPECT_EQ(reply, card);
  EXPECT_EQ(ok("get_kanban_items"),
            R"({"backlog":[],"ready":[],"inProgress":[)" + card + R"(],"review":[],"done":[]})");
  EXPECT_EQ(okj("add_kanban_item", R"({"text":"b","column":"inProgress","description":null})")["sortOrder"], 1);
}

TEST_F(KanbanTest, TrashedAndArchivedCardsCountForTheNextPosition) {
  // This card takes position 0 and keeps it in the trash, so the next add gets 1.
  const std::string id = okj("add_kanban_item", R"({"text":"only","column":"ready"})")["id"];
  ok("delete_kanban_item", R"({"id":")" + id + R"("})");
  EXPECT_EQ(okj("add_kanban_item", R"({"text":"next","column":"ready"})")["sortOrder"], 1);
  // The highest position in the column decides, not the number of cards: with 7 taken by an
  // archived card the next is 8.
  card("arch", "ready", 7, "archived");
  EXPECT_EQ(okj("add_kanban_item", R"({"text":"after","column":"ready"})")["sortOrder"], 8);
}

TEST_F(KanbanTest, TwoAddsWithinOneMillisecondMakeTheSameIdAndTheSecondFails) {
  clock_running_ = false;
  ok("add_kanban_item", R"({"text":"first","column":"backlog"})");
  // The second card goes to another column and still fails, because the id must be unique in the
  // whole table.
  EXPECT_EQ(err("add_kanban_item", R"({"text":"second","column":"done"})"), "UNIQUE constraint failed: kanban.id");
  EXPECT_EQ(scalar("SELECT count(*) FROM kanban"), "1");
}

TEST_F(KanbanTest, TheBoardShowsActiveCardsByExactKeyInPositionOrder) {
  // Inserted out of order, so the expected b0 b1 b2 can only come from sorting by position.
  card("b2", "backlog", 2);
  card("b0", "backlog", 0);
  card("b1", "backlog", 1);
  card("r0", "ready", 0);
  card("p0", "inProgress", 0);
  card("v0", "review", 0);
  card("d0", "done", 0);
  card("arch", "backlog", 3, "archived");
  card("trash", "backlog", 4, "deleted");
  // Not keys: other letter case, a label, an older key, nothing.
  card("cap", "Backlog", 0);
  card("label", "In Progress", 0);
  card("old", "todo ", 0);
  card("none", "", 0);
  // The expected strings are complete, so they also show that the archived, trashed and
  // unknown-column cards appear under none of the five keys.
  EXPECT_EQ(column("backlog"), "b0:0 b1:1 b2:2");
  EXPECT_EQ(column("ready"), "r0:0");
  EXPECT_EQ(column("inProgress"), "p0:0");
  EXPECT_EQ(column("review"), "v0:0");
  EXPECT_EQ(column("done"), "d0:0");
}

TEST_F(KanbanTest, ACardUnderAnUnknownColumnComesBackWhenMovedToAKey) {
  card("b0", "backlog", 0);
  card("cap", "Backlog", 9);
  EXPECT_EQ(ok("move_kanban_item", R"({"id":"cap","toColumn":"backlog"})"), "null");
  // The card does not bring its old position 9 along: backlog holds only position 0, so it gets 1.
  EXPECT_EQ(column("backlog"), "b0:0 cap:1");
}

TEST_F(KanbanTest, MoveWithinTheSameColumnPutsTheCardLast) {
  for (int i = 0; i < 5; ++i) card("c" + std::to_string(i), "review", i);
  ok("move_kanban_item", R"({"id":"c0","toColumn":"review"})");
  // The highest position was 4, so c0 gets 5. The others are not renumbered, and 0 stays free.
  EXPECT_EQ(column("review"), "c1:1 c2:2 c3:3 c4:4 c0:5");
}

TEST_F(KanbanTest, MoveToAnotherColumnLandsAtItsEndAndStoresTheColumnAsReceived) {
  card("a", "backlog", 0);
  card("x", "done", 3, "deleted");
  ok("move_kanban_item", R"({"id":"a","toColumn":"done"})");
  // The trashed card at 3 still counts, which makes the new position 4.
  EXPECT_EQ(scalar("SELECT column_name || ':' || sort_order FROM kanban WHERE id = 'a'"), "done:4");
  ok("move_kanban_item", R"({"id":"a","toColumn":"아무 열"})");
  // A name that is no board key is stored without complaint, and a column that has no cards starts
  // at 0.
  EXPECT_EQ(scalar("SELECT column_name || ':' || sort_order FROM kanban WHERE id = 'a'"), "아무 열:0");
}

TEST_F(KanbanTest, UpdateKeepsColumnAndPositionAndDeleteLeavesTheOthersAlone) {
  card("a", "ready", 0);
  card("b", "ready", 1);
  card("c", "ready", 2);
  ok("update_kanban_item", R"({"id":"b","text":"새 글","description":"설명"})");
  EXPECT_EQ(scalar("SELECT text || '|' || description || '|' || column_name || '|' || sort_order FROM kanban "
                   "WHERE id = 'b'"),
            "새 글|설명|ready|1");
  EXPECT_EQ(ok("delete_kanban_item", R"({"id":"b"})"), "null");
  // Nothing moves up after the delete, so position 1 stays a gap; the row itself keeps column and
  // position in the trash.
  EXPECT_EQ(column("ready"), "a:0 c:2");
  EXPECT_EQ(scalar("SELECT status || ',' || (deleted_at IS NOT NULL) || ',' || sort_order FROM kanban "
                   "WHERE id = 'b'"),
            "deleted,1,1");
}

TEST_F(KanbanTest, AttachmentListsAreStoredAsReceived) {
  card("a", "ready", 0);
  EXPECT_EQ(ok("update_kanban_attachments", R"({"id":"a","attachments":"[\"1_x & y.pdf\"]"})"), "null");
  EXPECT_EQ(okj("get_kanban_items")["ready"][0]["attachments"], R"(["1_x & y.pdf"])");
  ok("update_kanban_attachments", R"({"id":"a","attachments":"{oops"})");
  // The broken text sits inside a JSON string, so the reply as a whole still parses.
  EXPECT_EQ(okj("get_kanban_items")["ready"][0]["attachments"], "{oops");
}

TEST_F(KanbanTest, UpdatesOfAnUnknownIdAnswerNullAndChangeNothing) {
  card("a", "ready", 0);
  sql("INSERT INTO brain_dump (id, text) VALUES ('n', 'note')");
  // The snapshot covers both tables, so the note n, whose id is sent to card commands below, is
  // checked as well.
  const std::string before = board_rows();
  const std::pair<const char*, const char*> calls[] = {
      {"move_kanban_item", R"({"id":"missing","toColumn":"done"})"},
      {"update_kanban_item", R"({"id":"missing","text":"t","description":"d"})"},
      {"delete_kanban_item", R"({"id":"missing"})"},
      {"update_kanban_attachments", R"({"id":"missing","attachments":"[]"})"},
      {"reorder_kanban_items", R"({"column":"ready","ids":["missing"]})"},
      // A note's id is not looked for among the cards.
      {"delete_kanban_item", R"({"id":"n"})"},
      {"move_kanban_item", R"({"id":"n","toColumn":"done"})"},
  };
  for (const auto& [command, args] : calls) EXPECT_EQ(ok(command, args), "null") << command;
  EXPECT_EQ(board_rows(), before);
}

// Numbers come from the place in the list, starting at 0, and not from the old range 5 to 7.
TEST_F(KanbanTest, ReorderNumbersTheListedCardsOfTheColumn) {
  card("a", "ready", 5);
  card("b", "ready", 6);
  card("c", "ready", 7);
  EXPECT_EQ(ok("reorder_kanban_items", R"({"column":"ready","ids":["c","a","b"]})"), "null");
  EXPECT_EQ(column("ready"), "c:0 a:1 b:2");
}

TEST_F(KanbanTest, ReorderEdgeCases) {
  card("a", "ready", 0);
  card("b", "ready", 1);
  card("left", "ready", 9);
  card("t", "ready", 4, "deleted");
  card("r", "review", 3);
  // An id of another column keeps its place but still takes up its list position; a
  // listed trashed card is renumbered; an id listed twice ends at its later position; a
  // card that the list leaves out keeps its old position.
  ok("reorder_kanban_items", R"({"column":"ready","ids":["b","r","t","a","b"]})");
  // The list places are b 0, r 1, t 2, a 3 and b 4. Place 1 is used up by r, which stays at 3 in
  // review; b is written twice and ends at 4; left is not listed and keeps 9. Reading by id shows
  // the trashed card too, which the board would hide.
  EXPECT_EQ(scalar("SELECT group_concat(id || ':' || column_name || ':' || sort_order, ' ') FROM "
                   "(SELECT * FROM kanban ORDER BY id)"),
            "a:ready:3 b:ready:4 left:ready:9 r:review:3 t:ready:2");

  const std::string before = board_rows();
  // An empty list is a valid order, not an error, and renumbers nothing.
  EXPECT_EQ(ok("reorder_kanban_items", R"({"column":"ready","ids":[]})"), "null");
  EXPECT_EQ(board_rows(), before);
}

TEST_F(KanbanTest, AFailingUpdateRollsTheWholeReorderBack) {
  card("a", "ready", 0);
  card("b", "ready", 1);
  card("c", "ready", 2);
  // The order c, a, b lets two updates succeed before the trigger stops the third. RAISE(ABORT)
  // undoes only the statement that failed, so c and a go back to their old positions only if the
  // command rolls its transaction back.
  sql("CREATE TRIGGER refuse_b BEFORE UPDATE OF sort_order ON kanban WHEN NEW.id = 'b' "
      "BEGIN SELECT RAISE(ABORT, 'card b is locked'); END");
  EXPECT_EQ(err("reorder_kanban_items", R"({"column":"ready","ids":["c","a","b"]})"), "card b is locked");
  EXPECT_EQ(column("ready"), "a:0 b:1 c:2");
  // The transaction is closed: the next unit of work starts normally.
  EXPECT_EQ(ok("reorder_kanban_items", R"({"column":"ready","ids":["c","a"]})"), "null");
  // The unlisted b keeps 1 while a also gets 1. The rows are read by id because two equal
  // positions leave the order within the column open.
  EXPECT_EQ(scalar("SELECT group_concat(id || ':' || sort_order, ' ') FROM (SELECT * FROM kanban ORDER BY id)"),
            "a:1 b:1 c:0");
}

// Here each update succeeds and only the commit fails. SQLite leaves a transaction open after such
// a commit, so the command must roll back itself, or the next BEGIN would be refused.
TEST_F(KanbanTest, AFailingCommitIsAnsweredAndTheTransactionDoesNotStayOpen) {
  card("a", "ready", 0);
  card("b", "ready", 1);
  // A deferred foreign key is checked only at COMMIT, which then fails.
  sql("CREATE TABLE audit (card TEXT REFERENCES missing_parent(id) DEFERRABLE INITIALLY DEFERRED);"
      "CREATE TABLE missing_parent (id TEXT PRIMARY KEY);"
      "CREATE TRIGGER audit_order AFTER UPDATE OF sort_order ON kanban BEGIN INSERT INTO audit VALUES (NEW.id); END");
  EXPECT_EQ(err("reorder_kanban_items", R"({"column":"ready","ids":["b","a"]})"), "FOREIGN KEY constraint failed");
  // The old positions are back, although both updates had already run without an error.
  EXPECT_EQ(column("ready"), "a:0 b:1");
  // The next unit of work starts normally instead of failing to BEGIN.
  sql("DROP TRIGGER audit_order");
  // The trigger has to go first, since it would make this commit fail as well.
  EXPECT_EQ(ok("reorder_kanban_items", R"({"column":"ready","ids":["b","a"]})"), "null");
  EXPECT_EQ(column("ready"), "b:0 a:1");
}

TEST_F(KanbanTest, TheLargestPositionIsNotPassed) {
  // 2147483647 is the largest 32-bit integer, so the next position, 2147483648, no longer fits.
  // Both the add and the move answer the range error instead of wrapping round.
  card("a", "done", 2147483647);
  EXPECT_EQ(err("add_kanban_item", R"({"text":"x","column":"done"})"), "Integer 2147483648 out of range at index 0");
  card("b", "ready", 0);
  EXPECT_EQ(err("move_kanban_item", R"({"id":"b","toColumn":"done"})"), "Integer 2147483648 out of range at index 0");
  // Two rows mean that the add stored nothing, and b still stands in ready.
  EXPECT_EQ(scalar("SELECT count(*) || ',' || (SELECT column_name FROM kanban WHERE id = 'b') FROM kanban"), "2,ready");
}

TEST_F(KanbanTest, AnUnreadableCardFailsTheWholeBoard) {
  card("good", "ready", 0);
  sql("INSERT INTO kanban (id, text, column_name, sort_order) VALUES ('bad', 'bad', 'done', 3000000000)");
  // Index 3 is the position in the order id, text, column, position. One bad card in done fails
  // the reply even though the card in ready is readable.
  EXPECT_EQ(err("get_kanban_items"), "Integer 3000000000 out of range at index 3");
  // The position is repaired in the same statement, so the blob is the only fault left.
  sql("UPDATE kanban SET sort_order = 1, text = x'ff' WHERE id = 'bad'");
  EXPECT_EQ(err("get_kanban_items"), "Invalid column type Blob at index: 1, name: text");
}

// The board as the record writer gives it: every card read into a record, the records
// split into their columns, the board written whole.
std::string board_through_records(AppState& state) {
  // The lock is held until the function returns, and the reply is built while it is held.
  auto conn = state.db.lock();
  auto rows = query_rows<KanbanItem>(
      **conn,
      "SELECT id, text, column_name, sort_order, description, attachments, created_at FROM kanban "
      "WHERE status = 'active' ORDER BY sort_order",
      kanban_item_from_row);
  // A row that cannot be read ends the whole board here, before the cards are split by column, so
  // it fails even if its column is not shown.
  if (!rows) return "error: " + db_error_text(std::move(rows).error());
  KanbanBoard board;
  // The column's pointer to member selects the list to fill. Keys must match exactly, cards under
  // other names are dropped, and the outer loop over columns keeps the query's order by position
  // within each list.
  for (const auto& column : kKanbanColumns) {
    for (const auto& card : *rows) {
      if (card.column_name == column.key) (board.*column.cards).push_back(card);
    }
  }
  return to_json(board);
}

TEST_F(KanbanTest, TheBoardWrittenFromItsRowsIsTheRecordWritersTextByteForByte) {
  const auto texts = edge_texts();
  {
    // The block gives the lock back before board_through_records takes it again.
    auto conn = state_->db.lock();
    const char* columns[] = {"backlog", "ready", "inProgress", "review", "done", "todo", "Backlog"};
    const char* statuses[] = {"active", "active", "archived", "active", "deleted"};
    // The divisors 7, 5 and 4 mix columns, statuses and positions from -1 to 2 with the edge
    // texts, and two of the seven columns are no board keys. Card 0 is active in backlog, which
    // the check of the expected text below relies on.
    for (std::size_t i = 0; i < texts.size() * 3; ++i) {
      const std::string& text = texts[i % texts.size()];
      const std::string& other = texts[(i * 7 + 3) % texts.size()];
      // The values are bound as parameters, so quotes and other special characters reach the table
      // unchanged.
      auto inserted = execute_with(**conn,
                                   "INSERT INTO kanban (id, text, column_name, sort_order, description, attachments, "
                                   "status, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                                   "id" + std::to_string(i) + other, text, columns[i % 7], std::int64_t(i % 4) - 1, other,
                                   i % 2 ? text : std::string("[]"), statuses[i % 5], other + "시각");
      ASSERT_TRUE(inserted.ok()) << db_error_text(inserted.error());
    }
  }
  const std::string expected = board_through_records(*state_);
  // Makes sure that the expected text is a board with at least one card; two equal error texts
  // would otherwise pass the comparison.
  ASSERT_EQ(expected.rfind("{\"backlog\":[{", 0), 0u) << expected;
  EXPECT_EQ(board_through_gateway(), expected);

  // Unreadable cards fail both the same way, in a listed column or in none.
  const char* faults[] = {
      "UPDATE kanban SET description = CAST(x'41e0' AS TEXT) WHERE rowid = 4",
      "UPDATE kanban SET attachments = CAST(x'c0af' AS TEXT) WHERE rowid = 6",
      "UPDATE kanban SET text = x'00' WHERE rowid = 1",
      "UPDATE kanban SET created_at = x'41' WHERE rowid = 2",
      "UPDATE kanban SET sort_order = 1.5 WHERE rowid = 4",
      "UPDATE kanban SET sort_order = -2147483649 WHERE rowid = 1",
  };
  for (const char* fault : faults) {
    // Each fault lives inside its own savepoint, so the next one starts from readable rows again.
    // Both boards must be read before the rollback.
    sql("SAVEPOINT fault");
    sql(fault);
    const std::string failed = board_through_records(*state_);
    EXPECT_EQ(failed.rfind("error: ", 0), 0u) << fault;
    EXPECT_EQ(board_through_gateway(), failed) << fault;
    // ROLLBACK TO undoes the change but keeps the savepoint on the stack; RELEASE removes it and
    // so ends the transaction that it opened.
    sql("ROLLBACK TO fault; RELEASE fault");
  }
}

TEST_F(KanbanTest, TheOpeningMigrationMovesOldTodoCardsToBacklog) {
  card("b", "backlog", 0);
  card("old", "todo", 4);
  EXPECT_EQ(column("backlog"), "b:0");
  // A second start of the program over the same file.
  auto reopened = open_database(data_dir_ / "quelmora.db");
  ASSERT_TRUE(reopened.ok()) << db_error_text(reopened.error());
  // Only the column name changes in the migration: the card keeps its position 4 and is not put at
  // the end as position 1.
  EXPECT_EQ(column("backlog"), "b:0 old:4");
}

}  // namespace
}  // namespace quelmora::testing
