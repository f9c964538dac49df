// Descriptions are limited to 1 MiB of UTF-8 in every command that stores one; a refused
// save changes nothing, and rows stored longer before the limit keep working.

#include <string>

#include "boards/board_test.h"
#include "exchange/exchange_test_support.h"

namespace quelmora::testing {
namespace {

// The limit in bytes, 1048576; the tests use exactly this size, one byte more, and twice as much.
constexpr std::size_t kMiB = 1024 * 1024;
// Compared whole, so adds and updates must refuse with the same text.
constexpr const char* kTooLong = "설명이 너무 깁니다: 1 MiB까지 저장할 수 있습니다";

// `bytes` of UTF-8 made mostly of three-byte Korean letters: the limit counts bytes.
std::string description_of(std::size_t bytes) {
  // For 1 MiB the loop adds 349525 letters, or 1048575 bytes, and one 'a' fills the rest; one byte
  // more ends in two. A limit that counted characters would see about a third of the size and let
  // both pass.
  std::string text;
  while (text.size() + 3 <= bytes) text += "가";
  text.append(bytes - text.size(), 'a');
  return text;
}

// The head is a JSON object left open after its last value; this adds the description, escaped by
// quoted(), and closes the object.
std::string with_description(const std::string& head, const std::string& description) {
  return head + R"(,"description":)" + quoted(description) + "}";
}

class DescriptionLimitTest : public BoardTest {
 protected:
  // Gives the updates a note and a card to work on, each with a short old description that a
  // refused save must leave in place.
  DescriptionLimitTest() {
    sql("INSERT INTO brain_dump (id, text, description) VALUES ('n1', '메모', '예전 설명');"
        "INSERT INTO kanban (id, text, column_name, sort_order, description) VALUES ('k1', '카드', 'ready', 0, "
        "'예전 설명')");
  }
};

struct Command {
  const char* name;
  const char* head;  // the arguments before the description
};
// Kept apart from the updates because an add answers the new item, while an update answers null
// and needs a stored row.
const Command kAdds[] = {{"add_brain_dump_item", R"({"text":"새 메모")"},
                         {"add_kanban_item", R"({"text":"새 카드","column":"backlog")"}};
const Command kUpdates[] = {{"update_brain_dump_item", R"({"id":"n1","text":"바뀐 제목")"},
                            {"update_kanban_item", R"({"id":"k1","text":"바뀐 제목")"}};

TEST_F(DescriptionLimitTest, OneMiBIsStoredAndOneByteMoreIsRefusedByEveryCommand) {
  const std::string largest = description_of(kMiB);
  const std::string too_long = description_of(kMiB + 1);
  ASSERT_EQ(largest.size(), kMiB);
  for (const auto& add : kAdds) {
    // The refused add goes first, so the counts of 1 after the loop show that it stored nothing.
    EXPECT_EQ(err(add.name, with_description(add.head, too_long)), kTooLong) << add.name;
    EXPECT_EQ(okj(add.name, with_description(add.head, largest))["description"], largest) << add.name;
  }
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM brain_dump WHERE text = '새 메모'"), "1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM kanban WHERE text = '새 카드'"), "1");

  for (const auto& update : kUpdates) {
    EXPECT_EQ(err(update.name, with_description(update.head, too_long)), kTooLong) << update.name;
  }
  // The refused updates left title and description as they were.
  EXPECT_EQ(scalar("SELECT text || ',' || description FROM brain_dump WHERE id = 'n1'"), "메모,예전 설명");
  EXPECT_EQ(scalar("SELECT text || ',' || description FROM kanban WHERE id = 'k1'"), "카드,예전 설명");

  for (const auto& update : kUpdates) EXPECT_EQ(ok(update.name, with_description(update.head, largest)), "null");
  // length() of a text counts characters, which would be 349526 here; the cast to a blob makes it
  // count bytes.
  EXPECT_EQ(scalar("SELECT length(CAST(description AS BLOB)) FROM brain_dump WHERE id = 'n1'"), std::to_string(kMiB));
  EXPECT_EQ(scalar("SELECT length(CAST(description AS BLOB)) FROM kanban WHERE id = 'k1'"), std::to_string(kMiB));
}

TEST_F(DescriptionLimitTest, RowsStoredLongerBeforeTheLimitStillLoadMoveAndExport) {
  const std::string older = description_of(2 * kMiB);
  // Plain SQL gets past the limit, which the commands check and the table does not. The text holds
  // no quote, so it can be pasted into the statement.
  sql("UPDATE brain_dump SET description = '" + older + "';UPDATE kanban SET description = '" + older + "'");

  EXPECT_EQ(okj("get_brain_dump_items")[0]["description"], older);
  EXPECT_EQ(okj("get_kanban_items")["ready"][0]["description"], older);
  EXPECT_EQ(ok("move_kanban_item", R"({"id":"k1","toColumn":"done"})"), "null");
  // The order matters: k1 becomes a note, then n1 becomes a card, which leaves that card alone in
  // backlog for the archive step and the former k1 as the only note for the last check.
  EXPECT_EQ(okj("kanban_to_brain_dump", R"({"id":"k1"})")["description"], older);
  EXPECT_EQ(okj("brain_dump_to_kanban", R"({"id":"n1"})")["description"], older);
  EXPECT_EQ(ok("archive_item", R"({"id":")" + okj("get_kanban_items")["backlog"][0]["id"].get<std::string>() +
                                   R"(","source":"kanban"})"),
            "null");

  const auto exported = dir_.path() / "backup.json";
  EXPECT_EQ(ok("export_json", Json{{"path", exported.string()}}.dump()), "null");
  EXPECT_NE(read_bytes(exported).find(older), std::string::npos);
  // A text edit that leaves the long description as it is still counts it.
  const std::string id = okj("get_brain_dump_items")[0]["id"];
  EXPECT_EQ(err("update_brain_dump_item", with_description(R"({"id":")" + id + R"(","text":"t")", older)), kTooLong);
}

}  // namespace
}  // namespace quelmora::testing
