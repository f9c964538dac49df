/*
 * Runs the note commands through the gateway and compares their replies with the rows they leave
 * in brain_dump. Rows that the commands would not produce themselves, such as fixed creation
 * times, other statuses or unreadable values, are put in by SQL first. Adds take their id from the
 * fixture's clock, so a reply can be compared as whole text, and stopping the clock forces two
 * equal ids. Tests that expect no change compare board_rows() from before and after.
 */
#include "boards/board_test.h"

namespace quelmora::testing {
namespace {

class BrainDumpTest : public BoardTest {};

TEST_F(BrainDumpTest, ANewDatabaseHasNoNotes) { EXPECT_EQ(ok("get_brain_dump_items"), "[]"); }

// The first clock reading is 1700000000000, or 18bcfe56800 in hex, and the suffix for it is
// da5d7839; together they are the id looked up here. The creation time cannot be known in advance,
// so it is read back from the row and set into the expected text.
TEST_F(BrainDumpTest, AddAnswersTheNewNoteWithTheStoredCreationTime) {
  const std::string reply = ok("add_brain_dump_item", R"({"text":"a"})");
  const std::string created = scalar("SELECT created_at FROM brain_dump WHERE id = '18bcfe56800da5d7839'");
  const std::string note = R"({"id":"18bcfe56800da5d7839","text":"a","done":false,"description":"",)"
                           R"("attachments":"[]","createdAt":)" + quoted(created) + "}";
  EXPECT_EQ(reply, note);
  // The list must give the note in exactly the text that the add answered, key order included.
  EXPECT_EQ(ok("get_brain_dump_items"), "[" + note + "]");
  EXPECT_EQ(scalar("SELECT status || ',' || IFNULL(deleted_at, 'NULL') FROM brain_dump"), "active,NULL");
}

TEST_F(BrainDumpTest, AMissingOrNullDescriptionIsStoredEmpty) {
  EXPECT_EQ(okj("add_brain_dump_item", R"({"text":"x","description":null})")["description"], "");
  EXPECT_EQ(okj("add_brain_dump_item", R"({"text":"y","description":"**굵게**\n- \"따옴표\""})")["description"],
            "**굵게**\n- \"따옴표\"");
  // Sorted by text, x comes before y, so its empty description is what stands before the
  // separator.
  EXPECT_EQ(scalar("SELECT group_concat(description, '|') FROM (SELECT description FROM brain_dump ORDER BY text)"),
            "|**굵게**\n- \"따옴표\"");
}

TEST_F(BrainDumpTest, TwoAddsWithinOneMillisecondMakeTheSameIdAndTheSecondFails) {
  // With the clock stopped both adds read the same millisecond, and the id depends on nothing
  // else.
  clock_running_ = false;
  ok("add_brain_dump_item", R"({"text":"first"})");
  EXPECT_EQ(err("add_brain_dump_item", R"({"text":"second"})"), "UNIQUE constraint failed: brain_dump.id");
  EXPECT_EQ(scalar("SELECT group_concat(text) FROM brain_dump"), "first");
}

TEST_F(BrainDumpTest, TheListHoldsActiveNotesInCreationOrder) {
  // The later note is inserted first, so insertion order would fail the test. The archived and
  // trashed notes have the oldest creation times and would lead the list if the status were not
  // checked.
  sql("INSERT INTO brain_dump (id, text, created_at) VALUES ('late', 'late', '2024-05-02 00:00:00');"
      "INSERT INTO brain_dump (id, text, created_at) VALUES ('early', 'early', '2024-05-01 00:00:00');"
      "INSERT INTO brain_dump (id, text, status, created_at) VALUES ('arch', 'a', 'archived', '2024-01-01 00:00:00');"
      "INSERT INTO brain_dump (id, text, status, deleted_at, created_at) "
      "VALUES ('gone', 'g', 'deleted', '2024-06-01 00:00:00', '2024-01-01 00:00:00');");
  const Json list = okj("get_brain_dump_items");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["id"], "early");
  EXPECT_EQ(list[1]["id"], "late");
}

TEST_F(BrainDumpTest, ToggleFlipsDoneAndAnyNonZeroCountsAsDone) {
  // A stored 2 tells a logical flip from arithmetic: the toggles must give 0, 1, 0, where 1 - done
  // would give -1 first.
  sql("INSERT INTO brain_dump (id, text, done) VALUES ('n', 'note', 2)");
  EXPECT_EQ(okj("get_brain_dump_items")[0]["done"], true);
  EXPECT_EQ(ok("toggle_brain_dump_item", R"({"id":"n"})"), "null");
  EXPECT_EQ(scalar("SELECT done FROM brain_dump"), "0");
  ok("toggle_brain_dump_item", R"({"id":"n"})");
  EXPECT_EQ(scalar("SELECT done FROM brain_dump"), "1");
  ok("toggle_brain_dump_item", R"({"id":"n"})");
  EXPECT_EQ(okj("get_brain_dump_items")[0]["done"], false);
}

TEST_F(BrainDumpTest, DeleteSendsTheNoteToTheTrashAndADeleteAgainRestartsItsTime) {
  sql("INSERT INTO brain_dump (id, text) VALUES ('n', 'note')");
  EXPECT_EQ(ok("delete_brain_dump_item", R"({"id":"n"})"), "null");
  EXPECT_EQ(ok("get_brain_dump_items"), "[]");
  // The deletion time follows SQLite's real time and not the fixture's clock, which stands in
  // 2023, so it is compared with datetime('now').
  EXPECT_EQ(scalar("SELECT status || ',' || (deleted_at = datetime('now')) FROM brain_dump"), "deleted,1");

  // The time is set back because a second delete could fall in the same second as the first and
  // leave no visible difference.
  sql("UPDATE brain_dump SET deleted_at = '2020-01-01 00:00:00'");
  ok("delete_brain_dump_item", R"({"id":"n"})");
  EXPECT_EQ(scalar("SELECT deleted_at > '2020-01-01 00:00:00' FROM brain_dump"), "1");
}

TEST_F(BrainDumpTest, UpdatesStoreTheirTextsAsReceived) {
  sql("INSERT INTO brain_dump (id, text, description) VALUES ('n', 'old', 'old desc')");
  // An empty text is accepted, and markup characters are stored without escaping.
  EXPECT_EQ(ok("update_brain_dump_item", R"({"id":"n","text":"","description":"새 설명 & <b>"})"), "null");
  EXPECT_EQ(scalar("SELECT text || '|' || description FROM brain_dump"), "|새 설명 & <b>");

  // The attachments argument is a string that holds JSON, not a JSON array, so its inner quotes
  // are escaped here and the list answers it as a string again.
  EXPECT_EQ(ok("update_brain_dump_attachments", R"({"id":"n","attachments":"[\"1_a.txt\",\"2_b.txt\"]"})"), "null");
  EXPECT_EQ(okj("get_brain_dump_items")[0]["attachments"], R"(["1_a.txt","2_b.txt"])");
  // The core never parses the list: a text that is not JSON comes back unchanged.
  ok("update_brain_dump_attachments", R"({"id":"n","attachments":"not json ["})");
  EXPECT_EQ(okj("get_brain_dump_items")[0]["attachments"], "not json [");
  ok("update_brain_dump_attachments", R"({"id":"n","attachments":"[]"})");
  EXPECT_EQ(okj("get_brain_dump_items")[0]["attachments"], "[]");
}

// These updates find a note by its id whatever its status is. The expected text joins text and
// done: the archived note is renamed with done still 0, and the trashed one keeps its text while
// done goes from 0 to 1.
TEST_F(BrainDumpTest, UpdatesChangeArchivedAndTrashedNotesToo) {
  sql("INSERT INTO brain_dump (id, text, status) VALUES ('a', 'archived note', 'archived');"
      "INSERT INTO brain_dump (id, text, status) VALUES ('t', 'trashed note', 'deleted')");
  ok("update_brain_dump_item", R"({"id":"a","text":"A","description":"d"})");
  ok("toggle_brain_dump_item", R"({"id":"t"})");
  EXPECT_EQ(scalar("SELECT group_concat(text || done, ',') FROM (SELECT * FROM brain_dump ORDER BY id)"),
            "A0,trashed note1");
}

// The updating commands answer null for an id that names no note and change nothing.
TEST_F(BrainDumpTest, UpdatesOfAnUnknownIdAnswerNullAndChangeNothing) {
  sql("INSERT INTO brain_dump (id, text) VALUES ('n', 'note');"
      "INSERT INTO kanban (id, text) VALUES ('k', 'card')");
  // Taken over both tables, so a change to the card k would show as well as one to the note.
  const std::string before = board_rows();
  const std::pair<const char*, const char*> calls[] = {
      {"toggle_brain_dump_item", R"({"id":"missing"})"},
      {"delete_brain_dump_item", R"({"id":"missing"})"},
      {"update_brain_dump_item", R"({"id":"missing","text":"t","description":"d"})"},
      {"update_brain_dump_attachments", R"({"id":"missing","attachments":"[]"})"},
      // An id of the other board is not looked for there.
      {"toggle_brain_dump_item", R"({"id":"k"})"},
      {"delete_brain_dump_item", R"({"id":"k"})"},
  };
  for (const auto& [command, args] : calls) EXPECT_EQ(ok(command, args), "null") << command;
  EXPECT_EQ(board_rows(), before);
}

// A stored value that does not fit its field fails the whole list.
TEST_F(BrainDumpTest, AnUnreadableRowFailsTheList) {
  // One SQL insert of an unreadable row and the whole error text that the list must answer for it.
  struct Case {
    const char* fixture;
    const char* text;
  };
  // The index in each error is the field's place in the row as read, counted from 0: text is 1,
  // done 2, description 3 and created_at 5. 4294967296 is 2^32, too large for a 32-bit done, and
  // CAST keeps the broken byte typed as text, so it fails as UTF-8 and not as a blob.
  const Case cases[] = {
            // A TEXT column turns a stored number into text; a blob stays a blob.
      {"INSERT INTO brain_dump (id, text) VALUES ('n', x'41')", "Invalid column type Blob at index: 1, name: text"},
      {"INSERT INTO brain_dump (id, text, description) VALUES ('n', 't', x'ff')",
       "Invalid column type Blob at index: 3, name: description"},
      {"INSERT INTO brain_dump (id, text, done) VALUES ('n', 't', 4294967296)",
       "Integer 4294967296 out of range at index 2"},
      {"INSERT INTO brain_dump (id, text, created_at) VALUES ('n', 't', CAST(x'ff' AS TEXT))",
       "Conversion error from type Text at index: 5, invalid utf-8 sequence of 1 bytes from index 0"},
  };
  for (const auto& c : cases) {
    // Each case starts from one readable note, which shows that a single bad row fails the list
    // instead of being left out.
    sql("DELETE FROM brain_dump; INSERT INTO brain_dump (id, text) VALUES ('good', 'good');");
    sql(c.fixture);
    EXPECT_EQ(err("get_brain_dump_items"), c.text) << c.fixture;
  }
}

}  // namespace
}  // namespace quelmora::testing
