// Every text a command stores has a stated limit in UTF-16 code units, as the page counts
// them: a text at the limit is stored whole, one unit more is refused with a Korean text
// naming the field and the limit, and the refused call changes nothing. Rows stored longer
// before the limits still load, move, go to the archive and back, and export.

#include <gtest/gtest.h>

#include <string>

#include "boards/board_test.h"
#include "exchange/exchange_test_support.h"

namespace quelmora::testing {
namespace {

// Both limits count UTF-16 code units, not bytes: 10,000 Korean letters take 30,000 bytes in UTF-8
// and are still within the first.
constexpr std::size_t kTextLimit = 10'000;
constexpr std::size_t kListLimit = 100'000;

// A text of exactly `units` UTF-16 code units (at least two): Korean letters count one,
// the closing emoji two, as in the page's text fields.
std::string text_of(std::size_t units) {
  std::string text;
  // Adding two to i instead of subtracting it from units keeps the unsigned arithmetic from
  // wrapping for tiny values. For 10,000 the loop adds 9,998 letters and the emoji brings the last
  // two units, 29,998 bytes in UTF-8, so a limit that counted bytes would fail the test.
  for (std::size_t i = 0; i + 2 < units; ++i) text += "가";
  return text + "😀";
}

// One limited field of one command. The pointers refer to string literals, which live as long as
// the program, so copying a Case is cheap and leaves nothing dangling.
struct Case {
  const char* name;
  const char* command;
  // The arguments with TEXT where the limited text goes (a JSON string there).
  const char* args;
  std::size_t limit;
  const char* refusal;
  // Reads the stored text back.
  const char* stored;
};

// A new row needs exactly one TEXT and a query that finds just the row its command wrote, because
// scalar reads the first row alone. The fixture's n1 and k1 are already there, so the cases that
// add a note or card exclude them by id, and the note turned into a card is found by its text. The
// priority and block tables start without rows and need no condition.
const Case kCases[] = {
    {"priority_text", "save_priorities", R"({"date":"2026-03-07","priorities":[{"id":"p1","text":TEXT,"done":false}]})",
     kTextLimit, "우선순위가 너무 깁니다: 10,000자까지 저장할 수 있습니다", "SELECT text FROM priorities"},
    {"priority_id", "save_priorities", R"({"date":"2026-03-07","priorities":[{"id":TEXT,"text":"일","done":false}]})",
     kTextLimit, "우선순위 ID가 너무 깁니다: 10,000자까지 저장할 수 있습니다", "SELECT id FROM priorities"},
    {"priority_date", "save_priorities", R"({"date":TEXT,"priorities":[{"id":"p1","text":"일","done":false}]})",
     kTextLimit, "날짜가 너무 깁니다: 10,000자까지 저장할 수 있습니다", "SELECT date FROM priorities"},
    {"block_title", "save_time_block",
     R"({"date":"2026-03-07","block":{"id":"b1","startSlot":10,"endSlot":12,"title":TEXT,"category":"work"}})",
     kTextLimit, "타임블록 제목이 너무 깁니다: 10,000자까지 저장할 수 있습니다", "SELECT title FROM time_blocks"},
    {"block_category", "save_time_block",
     R"({"date":"2026-03-07","block":{"id":"b1","startSlot":10,"endSlot":12,"title":"회의","category":TEXT}})",
     kTextLimit, "카테고리가 너무 깁니다: 10,000자까지 저장할 수 있습니다", "SELECT category FROM time_blocks"},
    {"block_id", "save_time_block",
     R"({"date":"2026-03-07","block":{"id":TEXT,"startSlot":10,"endSlot":12,"title":"회의","category":"work"}})",
     kTextLimit, "타임블록 ID가 너무 깁니다: 10,000자까지 저장할 수 있습니다", "SELECT id FROM time_blocks"},
    {"block_date", "save_time_block",
     R"({"date":TEXT,"block":{"id":"b1","startSlot":10,"endSlot":12,"title":"회의","category":"work"}})",
     kTextLimit, "날짜가 너무 깁니다: 10,000자까지 저장할 수 있습니다", "SELECT date FROM time_blocks"},
    {"new_note_title", "add_brain_dump_item", R"({"text":TEXT})", kTextLimit,
     "아이디어 제목이 너무 깁니다: 10,000자까지 저장할 수 있습니다", "SELECT text FROM brain_dump WHERE id != 'n1'"},
    {"note_title", "update_brain_dump_item", R"({"id":"n1","text":TEXT,"description":""})", kTextLimit,
     "아이디어 제목이 너무 깁니다: 10,000자까지 저장할 수 있습니다", "SELECT text FROM brain_dump WHERE id = 'n1'"},
    {"note_attachments", "update_brain_dump_attachments", R"({"id":"n1","attachments":TEXT})", kListLimit,
     "첨부 파일 목록이 너무 깁니다: 100,000자까지 저장할 수 있습니다",
     "SELECT attachments FROM brain_dump WHERE id = 'n1'"},
    {"new_card_title", "add_kanban_item", R"({"text":TEXT,"column":"backlog"})", kTextLimit,
     "카드 제목이 너무 깁니다: 10,000자까지 저장할 수 있습니다", "SELECT text FROM kanban WHERE id != 'k1'"},
    {"new_card_column", "add_kanban_item", R"({"text":"카드","column":TEXT})", kTextLimit,
     "칸반 열 이름이 너무 깁니다: 10,000자까지 저장할 수 있습니다", "SELECT column_name FROM kanban WHERE id != 'k1'"},
    {"card_title", "update_kanban_item", R"({"id":"k1","text":TEXT,"description":""})", kTextLimit,
     "카드 제목이 너무 깁니다: 10,000자까지 저장할 수 있습니다", "SELECT text FROM kanban WHERE id = 'k1'"},
    {"card_move", "move_kanban_item", R"({"id":"k1","toColumn":TEXT})", kTextLimit,
     "칸반 열 이름이 너무 깁니다: 10,000자까지 저장할 수 있습니다", "SELECT column_name FROM kanban WHERE id = 'k1'"},
    {"note_to_card_column", "brain_dump_to_kanban", R"({"id":"n1","targetColumn":TEXT})", kTextLimit,
     "칸반 열 이름이 너무 깁니다: 10,000자까지 저장할 수 있습니다",
     "SELECT column_name FROM kanban WHERE text = '메모'"},
    {"card_attachments", "update_kanban_attachments", R"({"id":"k1","attachments":TEXT})", kListLimit,
     "첨부 파일 목록이 너무 깁니다: 100,000자까지 저장할 수 있습니다", "SELECT attachments FROM kanban WHERE id = 'k1'"},
};

// GoogleTest finds this overload by the argument's namespace. Without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The search is case-sensitive, so the key "text" is not mistaken for the placeholder. The
// replaced four letters carry no quotes of their own because quoted supplies them. Arguments
// without TEXT make replace throw std::out_of_range.
std::string with_text(const char* args, const std::string& text) {
  std::string filled = args;
  filled.replace(filled.find("TEXT"), 4, quoted(text));
  return filled;
}

class TextLimitTest : public BoardTest {
 protected:
  TextLimitTest() {
    // The update and move cases need an existing note and card. They are inserted by SQL, so the
    // fixture does not depend on the commands under test.
    sql("INSERT INTO brain_dump (id, text) VALUES ('n1', '메모');"
        "INSERT INTO kanban (id, text, column_name, sort_order) VALUES ('k1', '카드', 'ready', 0)");
  }

  // Every stored row of every table, to show that a refused call changed nothing.
  std::string everything() {
    // IFNULL is needed because group_concat over an empty table is null. The day_index dates are
    // included so that a refused save which had already recorded its day would be noticed too.
    return board_rows() + "/" +
           scalar("SELECT IFNULL(group_concat(id || date || sort_order || text || done, '|'), '') FROM priorities") +
           "/" +
           scalar("SELECT IFNULL(group_concat(id || date || start_slot || end_slot || title || category, '|'), '') "
                  "FROM time_blocks") +
           "/" + scalar("SELECT IFNULL(group_concat(date, '|'), '') FROM day_index");
  }
};

// The fixture is built anew for each parameter, so no case sees rows that another one stored.
class EveryLimitedText : public TextLimitTest, public ::testing::WithParamInterface<Case> {};

TEST_P(EveryLimitedText, TheLimitIsStoredAndOneUnitMoreIsRefused) {
  const Case& c = GetParam();
  const std::string at_limit = text_of(c.limit);
  const std::string over = text_of(c.limit + 1);

  // The refused call comes first, while the database holds just the fixture's rows. The accepted
  // call then runs on the same state, which also shows that a refusal does not block the next
  // command.
  const std::string before = everything();
  EXPECT_EQ(err(c.command, with_text(c.args, over)), c.refusal);
  EXPECT_EQ(everything(), before);

  // Only the success flag is checked, as some commands answer null and others the new item. The
  // stored text is then read by SQL and compared whole, so silent shortening would fail. The
  // attachment cases store plain text that is no JSON list, and it must come back unchanged as
  // well.
  EXPECT_TRUE(invoke(c.command, with_text(c.args, at_limit)).ok);
  EXPECT_EQ(scalar(c.stored), at_limit);
}

// The case name becomes the last part of the test's name, so it must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Commands, EveryLimitedText, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The emoji counts two, as in the page: 5,000 of them are at the limit.
TEST_F(TextLimitTest, CharactersBeyondTheBasicPlaneCountTwo) {
  std::string emoji;
  for (int i = 0; i < 5'000; ++i) emoji += "😀";
  EXPECT_EQ(okj("add_brain_dump_item", R"({"text":)" + testing::quoted(emoji) + "}")["text"], emoji);
  // One letter more makes 5,001 characters but 10,001 units. A limit counting characters would
  // accept this text, and one counting bytes would already have refused the 20,000 bytes of the
  // call before.
  EXPECT_EQ(err("add_brain_dump_item", R"({"text":)" + testing::quoted(emoji + "a") + "}"),
            "아이디어 제목이 너무 깁니다: 10,000자까지 저장할 수 있습니다");
}

// Rows put into the file directly, longer than any command may store now, as an earlier
// version could have stored them.
TEST_F(TextLimitTest, RowsStoredOverTheLimitStillLoadMoveArchiveAndExport) {
  // That is 30,000 units for the texts and 200,004 for the list, whose brackets and quotes add
  // four. Both are joined into the SQL between apostrophes, which works because text_of produces
  // none.
  const std::string longer = text_of(3 * kTextLimit);
  const std::string list = R"([")" + text_of(2 * kListLimit) + R"("])";
  // The updates have no WHERE because the fixture left one row in each table. The column name
  // stays a known one so that the board lists the card under "ready", and the priority is not done
  // so that the incomplete list includes it.
  sql("UPDATE brain_dump SET text = '" + longer + "', attachments = '" + list + "';" +
      "UPDATE kanban SET text = '" + longer + "', column_name = 'ready';" +
      "INSERT INTO priorities (id, date, sort_order, text, done) VALUES ('p1', '2026-03-07', 0, '" + longer +
      "', 0);" + "INSERT INTO time_blocks (id, date, start_slot, end_slot, title, category) VALUES ('b1', "
      "'2026-03-07', 10, 12, '" + longer + "', '" + longer + "')");

  EXPECT_EQ(okj("get_priorities", R"({"date":"2026-03-07"})")[0]["text"], longer);
  EXPECT_EQ(okj("get_incomplete_priorities", R"({"date":"2026-03-07"})")[0]["text"], longer);
  EXPECT_EQ(okj("get_time_blocks", R"({"date":"2026-03-07"})")[0]["title"], longer);
  EXPECT_EQ(okj("get_brain_dump_items")[0]["text"], longer);
  // The attachments are answered as the stored string, not as a parsed array, so the comparison is
  // with the JSON text itself.
  EXPECT_EQ(okj("get_brain_dump_items")[0]["attachments"], list);
  EXPECT_EQ(okj("get_kanban_items")["ready"][0]["text"], longer);

  // Toggling, moving within the board and between the boards carry the text as stored.
  EXPECT_EQ(ok("toggle_brain_dump_item", R"({"id":"n1"})"), "null");
  EXPECT_EQ(ok("move_kanban_item", R"({"id":"k1","toColumn":"done"})"), "null");
  EXPECT_EQ(ok("reorder_kanban_items", R"({"column":"done","ids":["k1"]})"), "null");
  // From here the two rows change places: the card k1 becomes a note and the note n1 becomes a
  // card. Each board again holds one item, which is why index 0 is enough in the checks below.
  const Json note = okj("kanban_to_brain_dump", R"({"id":"k1"})");
  EXPECT_EQ(note["text"], longer);
  const Json card = okj("brain_dump_to_kanban", R"({"id":"n1","targetColumn":"review"})");
  EXPECT_EQ(card["text"], longer);

  // Later calls use the ids from the answers, so the test does not assume whether a move between
  // boards keeps an id.
  const std::string card_id = card["id"];
  const std::string note_id = note["id"];
  EXPECT_EQ(ok("archive_item", R"({"id":")" + card_id + R"(","source":"kanban"})"), "null");
  EXPECT_EQ(okj("get_archived_items")[0]["text"], longer);
  // The source tells restore_item which board the id belongs to. The card must return to "review",
  // the column it had when it was archived.
  EXPECT_EQ(ok("restore_item", R"({"id":")" + card_id + R"(","source":"kanban"})"), "null");
  // Deleting a note puts it in the trash, from where the same restore command brings it back.
  EXPECT_EQ(ok("delete_brain_dump_item", R"({"id":")" + note_id + R"("})"), "null");
  EXPECT_EQ(okj("get_trashed_items")[0]["text"], longer);
  EXPECT_EQ(ok("restore_item", R"({"id":")" + note_id + R"(","source":"brain_dump"})"), "null");
  EXPECT_EQ(okj("get_kanban_items")["review"][0]["text"], longer);
  EXPECT_EQ(okj("get_brain_dump_items")[0]["text"], longer);

  const auto json_path = dir_.path() / "backup.json";
  const auto csv_path = dir_.path() / "backup.csv";
  EXPECT_EQ(ok("export_json", path_args(json_path)), "null");
  EXPECT_EQ(ok("export_csv", path_args(csv_path)), "null");
  const Json exported = Json::parse(read_bytes(json_path));
  EXPECT_EQ(exported["priorities"][0]["text"], longer);
  EXPECT_EQ(exported["timeBlocks"][0]["title"], longer);
  EXPECT_EQ(exported["timeBlocks"][0]["category"], longer);
  EXPECT_EQ(exported["brainDump"][0]["text"], longer);
  EXPECT_EQ(exported["kanban"][0]["text"], longer);
  const std::string csv = read_bytes(csv_path);
  // In the CSV the titles stand in quotes, while the category, free of commas and quotes, follows
  // bare. The stored 0 of done is written as false.
  EXPECT_NE(csv.find("2026-03-07,0,\"" + longer + "\",false"), std::string::npos);
  EXPECT_NE(csv.find("2026-03-07,10,12,\"" + longer + "\"," + longer), std::string::npos);
}

}  // namespace
}  // namespace quelmora::testing
