/*
 * Checks two answers that board commands share at the gateway: the one for a poisoned database
 * lock, and the one for absent or wrongly typed arguments. The lock test stores a note and a card,
 * poisons the lock, sends a table of commands with well-formed arguments, then counts the rows
 * over a connection of its own. The argument test stores no rows, since the errors it expects
 * concern the arguments alone.
 */
#include "boards/board_test.h"

namespace quelmora::testing {
namespace {

class BoardGatewayTest : public BoardTest {};

// Every board command that uses the database answers the poisoned lock and changes nothing.
TEST_F(BoardGatewayTest, APoisonedLockStopsEveryDatabaseCommandOfTheBoards) {
  // Both rows must be stored before poison(), so that a command that got past the lock would find
  // a row to work on.
  sql("INSERT INTO brain_dump (id, text) VALUES ('n', 'note'); INSERT INTO kanban (id, text) VALUES ('k', 'card')");
  poison();
  const std::pair<const char*, const char*> calls[] = {
      {"get_brain_dump_items", "{}"},
      {"add_brain_dump_item", R"({"text":"a"})"},
      {"toggle_brain_dump_item", R"({"id":"n"})"},
      {"delete_brain_dump_item", R"({"id":"n"})"},
      {"update_brain_dump_item", R"({"id":"n","text":"t","description":"d"})"},
      {"update_brain_dump_attachments", R"({"id":"n","attachments":"[]"})"},
      {"get_kanban_items", "{}"},
      {"add_kanban_item", R"({"text":"a","column":"ready"})"},
      {"move_kanban_item", R"({"id":"k","toColumn":"done"})"},
      {"update_kanban_item", R"({"id":"k","text":"t","description":"d"})"},
      {"delete_kanban_item", R"({"id":"k"})"},
      {"reorder_kanban_items", R"({"column":"backlog","ids":["k"]})"},
      {"update_kanban_attachments", R"({"id":"k","attachments":"[]"})"},
      {"brain_dump_to_kanban", R"({"id":"n"})"},
      {"kanban_to_brain_dump", R"({"id":"k"})"},
      {"archive_item", R"({"id":"k","source":"kanban"})"},
      {"restore_item", R"({"id":"k","source":"kanban"})"},
      {"permanent_delete_item", R"({"id":"k","source":"kanban"})"},
      {"get_archived_items", "{}"},
      {"get_trashed_items", "{}"},
      {"empty_trash", "{}"},
  };
  for (const auto& [command, args] : calls) {
    EXPECT_EQ(err(command, args), "poisoned lock: another task failed inside") << command;
  }
  // Read over a second connection: the poisoned one refuses even the test.
  auto reader = Connection::open(data_dir_ / "quelmora.db");
  ASSERT_TRUE(reader.ok());
  auto count = reader->prepare("SELECT (SELECT count(*) FROM brain_dump WHERE status = 'active') || ',' || "
                               "(SELECT count(*) FROM kanban WHERE status = 'active')");
  ASSERT_TRUE(count.ok());
  ASSERT_TRUE(count->step().ok());
  // Only active rows are counted: a moved note would give 0,2, an added one 2,1 and a deleted one
  // 0,1.
  EXPECT_EQ(count->text(0).value(), "1,1");
}

TEST_F(BoardGatewayTest, OptionalAndRequiredDescriptions) {
  EXPECT_EQ(okj("add_kanban_item", R"({"text":"a","column":"done"})")["description"], "");
  // Unlike the add above, the update requires the key. No note n exists here, yet the answer is
  // the argument error and not the null that an unknown id gets.
  EXPECT_EQ(err("update_brain_dump_item", R"({"id":"n","text":"t"})"),
            "invalid args `description` for command `update_brain_dump_item`: command update_brain_dump_item "
            "missing required key description");
  // rfind from position 0 matches only at the start, so just the part that names the argument is
  // fixed, not the reason after it.
  EXPECT_EQ(err("reorder_kanban_items", R"({"column":"ready","ids":"a"})").rfind("invalid args `ids`", 0), 0u);
}

}  // namespace
}  // namespace quelmora::testing
