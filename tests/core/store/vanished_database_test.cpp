// A data folder deleted, moved away or replaced under the running program: every write
// fails with a text that says so instead of going into a file nothing will find again.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "exchange/exchange_test_support.h"
#include "store/database.h"
#include "support/test_store.h"

namespace quelmora::testing {
namespace {

namespace fs = std::filesystem;

struct Call {
  const char* command;
  const char* args;
};

// Every command that changes stored data, with arguments that name existing rows.
const Call kWrites[] = {
    {"save_priorities", R"({"date":"2024-03-07","priorities":[{"id":"p9","text":"새 일","done":false}]})"},
    {"save_time_block",
     R"({"date":"2024-03-07","block":{"id":"t9","startSlot":1,"endSlot":2,"title":"t","category":"work"}})"},
    {"delete_time_block", R"({"id":"t1"})"},
    {"add_brain_dump_item", R"({"text":"메모"})"},
    {"toggle_brain_dump_item", R"({"id":"n1"})"},
    {"delete_brain_dump_item", R"({"id":"n1"})"},
    {"update_brain_dump_item", R"({"id":"n1","text":"x","description":"y"})"},
    {"brain_dump_to_kanban", R"({"id":"n1"})"},
    {"kanban_to_brain_dump", R"({"id":"k1"})"},
    {"add_kanban_item", R"({"text":"카드","column":"ready"})"},
    {"move_kanban_item", R"({"id":"k1","toColumn":"done"})"},
    {"update_kanban_item", R"({"id":"k1","text":"x","description":"y"})"},
    {"delete_kanban_item", R"({"id":"k1"})"},
    {"reorder_kanban_items", R"({"column":"backlog","ids":["k2","k1"]})"},
    {"archive_item", R"({"id":"k1","source":"kanban"})"},
    {"restore_item", R"({"id":"k3","source":"kanban"})"},
    {"permanent_delete_item", R"({"id":"k3","source":"kanban"})"},
    {"empty_trash", "{}"},
    {"update_brain_dump_attachments", R"({"id":"n1","attachments":"[\"1_a.txt\"]"})"},
    {"update_kanban_attachments", R"({"id":"k1","attachments":"[\"1_a.txt\"]"})"},
};

// Each test starts from the rows and the calendar file made in the constructor, then takes the
// data folder away while state_ still holds its open connection.
class VanishedDatabaseTest : public StoreTest {
 protected:
  VanishedDatabaseTest() {
    // The rows match the ids in kWrites: k1 and k2 share the backlog column so that they can be
    // reordered, and k3 is already deleted so that restoring and permanent deletion have a target.
    sql("INSERT INTO priorities (id, date, sort_order, text, done) VALUES ('p1', '2024-03-07', 0, '기획', 0);"
        "INSERT INTO time_blocks (id, date, start_slot, end_slot, title, category) "
        "  VALUES ('t1', '2024-03-07', 4, 6, '회의', 'meeting');"
        "INSERT INTO day_index (date) VALUES ('2024-03-07');"
        "INSERT INTO brain_dump (id, text) VALUES ('n1', '메모');"
        "INSERT INTO kanban (id, text, column_name, sort_order) VALUES ('k1', '카드', 'backlog', 0);"
        "INSERT INTO kanban (id, text, column_name, sort_order) VALUES ('k2', '둘째', 'backlog', 1);"
        "INSERT INTO kanban (id, text, status, deleted_at) VALUES ('k3', '버린 카드', 'deleted', datetime('now'));");
    // The event falls on 2024-03-07, the date the import is asked for. calendar_ already has its
    // value here, because member initialisers run before the constructor body.
    write_bytes(calendar_, "BEGIN:VEVENT\nDTSTART:20240307T090000\nDTEND:20240307T100000\nEND:VEVENT\n");
  }

  // Every write, and the calendar import, fails with the same text and nothing answers ok.
  void expect_every_write_refused(const std::string& expected) {
    // All calls share one database. delete_brain_dump_item on n1 comes before other commands on
    // n1, and the row is still there for them only because the delete is refused.
    for (const auto& call : kWrites) EXPECT_EQ(err(call.command, call.args), expected) << call.command;
    EXPECT_EQ(err("import_ics", Json{{"path", calendar_.string()}, {"date", "2024-03-07"}}.dump()), expected);
  }

  std::string everything() {
    // In SQL, joining with NULL gives NULL, and group_concat over no rows is NULL. One empty table
    // would turn the whole text into NULL, so the constructor puts rows in all five.
    return scalar("SELECT (SELECT group_concat(id || text || done) FROM priorities) || '|' || "
                  "(SELECT group_concat(id || start_slot || date) FROM time_blocks) || '|' || "
                  "(SELECT group_concat(date) FROM day_index) || '|' || "
                  "(SELECT group_concat(id || text || done || description || status || attachments) FROM brain_dump) "
                  "|| '|' || (SELECT group_concat(id || text || column_name || sort_order || description || status || "
                  "attachments) FROM kanban)");
  }

  const std::string gone_ = "데이터 파일을 찾을 수 없습니다: " + (data_dir_ / "quelmora.db").string();
  // Kept outside data_dir_, so the import can still read its calendar after that folder is gone
  // and the failure it reports is the database's.
  fs::path calendar_ = dir_.path() / "calendar.ics";
};

TEST_F(VanishedDatabaseTest, ADeletedDataFolderFailsEveryWrite) {
  // On POSIX systems a deleted file lives on while a descriptor is open, so without a check a
  // write could succeed in a file that no longer has a name.
  fs::remove_all(data_dir_);
  expect_every_write_refused(gone_);
  // A refused write must not leave a new, empty database at the old path either.
  EXPECT_FALSE(fs::exists(data_dir_ / "quelmora.db"));
}

TEST_F(VanishedDatabaseTest, AMovedDataFolderFailsEveryWriteAndChangesNothingInIt) {
  // Taken before the move and compared only once the folder is back in its place.
  const std::string before = everything();
  const fs::path moved = dir_.path() / "moved";
  fs::rename(data_dir_, moved);
  expect_every_write_refused(gone_);

  // Back in its place, the file is the one that was opened: writes go on, and none of
  // the refused ones left a trace.
  fs::rename(moved, data_dir_);
  EXPECT_EQ(everything(), before);
  EXPECT_EQ(ok("toggle_brain_dump_item", R"({"id":"n1"})"), "null");
  EXPECT_EQ(scalar("SELECT done FROM brain_dump WHERE id = 'n1'"), "1");
}

TEST_F(VanishedDatabaseTest, AnotherDatabaseAtThePathFailsEveryWrite) {
  const fs::path moved = dir_.path() / "moved";
  fs::rename(data_dir_, moved);
  fs::create_directories(data_dir_);
  // The connection closes at the end of this statement and only the file stays. The path now holds
  // a valid database, so checking that a file exists there would not be enough to refuse the
  // writes.
  ASSERT_TRUE(open_database(data_dir_ / "quelmora.db").ok());
  expect_every_write_refused(gone_);
  auto fresh = open_database(data_dir_ / "quelmora.db");
  ASSERT_TRUE(fresh.ok());
  auto count = fresh->prepare("SELECT COUNT(*) FROM kanban");
  ASSERT_TRUE(count.ok());
  ASSERT_TRUE(count->step().ok());
  // The calls above include add_kanban_item, so a write that had followed the path into the new
  // file would show up as a row here.
  EXPECT_EQ(*count->int64(0), 0);
}

TEST_F(VanishedDatabaseTest, ReadsStillAnswerWhatWasStored) {
  // Reads need only the connection that is already open, and the deleted file's contents stay
  // readable through it.
  fs::remove_all(data_dir_);
  EXPECT_EQ(ok("get_priorities", R"({"date":"2024-03-07"})"),
            R"([{"id":"p1","text":"기획","done":false,"sort_order":0}])");
}

}  // namespace
}  // namespace quelmora::testing
