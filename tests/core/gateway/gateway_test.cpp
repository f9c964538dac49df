/*
 * Checks the command table and the dispatch in front of the commands: which names exist, which of
 * them only read, how arguments are decoded, and what text a failed call answers. Several tests
 * loop over `command_signatures()` or `command_names()` and so take in a new entry by themselves,
 * while the literal lists of names have to be edited along with the table. Tests on the store
 * fixture pass JSON text through `ok` and `err` and look at the database with `scalar`. The table
 * tests need no store, and the last test passes a null state on purpose.
 */
#include <gtest/gtest.h>

#include <map>

#include "support/test_store.h"

namespace quelmora::testing {
namespace {

// googletest does not let `TEST` and `TEST_F` share a suite name, so the tests without a store
// must stay under `GatewayTable` and `GatewayWithoutState`.
class Gateway : public StoreTest {};

TEST(GatewayTable, RegistersTheThirtyFourCommandsInOrder) {
  // The whole vector is compared, so a command that is added, dropped or moved fails here; the
  // count in the test's name has to follow as well.
  const std::vector<std::string_view> expected = {
      "get_priorities", "save_priorities", "get_time_blocks", "save_time_block", "delete_time_block",
      "get_brain_dump_items", "add_brain_dump_item", "toggle_brain_dump_item", "delete_brain_dump_item",
      "update_brain_dump_item", "brain_dump_to_kanban", "kanban_to_brain_dump", "get_kanban_items",
      "add_kanban_item", "move_kanban_item", "update_kanban_item", "delete_kanban_item", "reorder_kanban_items",
      "archive_item", "restore_item", "permanent_delete_item", "get_archived_items", "get_trashed_items",
      "empty_trash", "get_incomplete_priorities", "get_dates_with_data", "import_ics", "export_json",
      "export_csv", "get_stats", "attach_file", "open_attachment", "update_brain_dump_attachments",
      "update_kanban_attachments"};
  EXPECT_EQ(command_names(), expected);
}

// The commands whose bodies only read: a reply read before one of them is still what a
// read after it would answer. Everything else may write, even a listing.
TEST(GatewayTable, OnlyTheListingsThatWriteNothingAndTheStatisticsOnlyRead) {
  std::vector<std::string_view> reading;
  for (const auto& signature : command_signatures()) {
    if (signature.only_reads) reading.push_back(signature.name);
    // The lookup by name and the flag in the table must agree for each command, not just for those
    // that read.
    EXPECT_EQ(command_only_reads(signature.name), signature.only_reads) << signature.name;
  }
  EXPECT_EQ(reading, (std::vector<std::string_view>{"get_priorities", "get_time_blocks", "get_brain_dump_items",
                                                     "get_kanban_items", "get_archived_items",
                                                     "get_incomplete_priorities", "get_dates_with_data", "get_stats"}));
  // A name that is not in the table counts as one that may write, which is the cautious answer.
  // `get_trashed_items` is in the table, but it purges old rows on its way.
  for (const char* name : {"Get_kanban_items", "", "plugin:dialog|open", "get_trashed_items"}) {
    EXPECT_FALSE(command_only_reads(name)) << '"' << name << '"';
  }
}

TEST_F(Gateway, ACommandThatOnlyReadsChangesNoRow) {
  // The tables are filled so that the reads have rows to walk through; over empty tables a listing
  // that alters what it finds would go unnoticed. The row `old` must stay older than the age at
  // which the trash is purged, or the last check of this test sees no write.
  sql("INSERT INTO priorities (id, date, sort_order, text, done) VALUES ('p', '2026-03-06', 0, 'a', 0);"
      "INSERT INTO time_blocks (id, date, start_slot, end_slot, title, category) "
      "VALUES ('b', '2026-03-07', 0, 2, 't', 'work');"
      "INSERT INTO day_index (date) VALUES ('2026-03-06'), ('2026-03-07');"
      "INSERT INTO kanban (id, text, column_name, sort_order) VALUES ('k', 'k', 'ready', 0);"
      "INSERT INTO brain_dump (id, text, done, description) VALUES ('n', 'n', 0, '');"
      "INSERT INTO kanban (id, text, column_name, sort_order, status) VALUES ('a', 'a', 'done', 0, 'archived');"
      // a row the trash's listing purges on its way
      "INSERT INTO brain_dump (id, text, done, description, status, deleted_at) "
      "VALUES ('old', 'old', 0, '', 'deleted', datetime('now', '-40 days'));");
  const std::map<std::string_view, std::string> args = {
      {"get_priorities", R"({"date":"2026-03-06"})"},
      {"get_time_blocks", R"({"date":"2026-03-07"})"},
      {"get_incomplete_priorities", R"({"date":"2026-03-06"})"},
      {"get_stats", R"({"startDate":"2026-03-01","endDate":"2026-03-31"})"},
  };
  // SQLite's `total_changes()` counts the rows inserted, updated or deleted through one connection
  // since it was opened. It therefore shows a write even when the number of rows ends up the same,
  // but only if `scalar` queries the connection the commands use.
  const auto changes = [&] { return std::stoll(scalar("SELECT total_changes()")); };
  for (const auto& signature : command_signatures()) {
    if (!signature.only_reads) continue;
    SCOPED_TRACE(signature.name);
    const std::string name(signature.name);
    // Commands without an entry in `args` get an empty object. A reading command with a required
    // key needs an entry, or the call ends in an argument error before its body runs and an
    // unchanged counter proves nothing.
    const auto found = args.find(signature.name);
    const long long before = changes();
    ok(name, found == args.end() ? "{}" : found->second);
    EXPECT_EQ(changes(), before);
  }
  const long long before = changes();
  // The counterpart to the loop: a listing that does write must move the counter, which shows that
  // the equalities above can fail at all.
  ok("get_trashed_items");
  EXPECT_GT(changes(), before) << "the trash's listing writes, so it is not one of them";
}

TEST_F(Gateway, NamesMatchExactly) {
  for (const char* name : {"Get_priorities", "get_priorities ", " get_priorities", "get_priority", "GET_PRIORITIES",
                           "", "plugin:dialog|open"}) {
    // An unknown name gives an empty optional and not a failed reply, so a caller can tell "no
    // such command" from a command that refused. The text for the first case is made separately by
    // `command_not_found_text`.
    EXPECT_FALSE(invoke_handler(state_.get(), name, Json::object()).has_value()) << '"' << name << '"';
  }
  EXPECT_EQ(command_not_found_text("Get_priorities"), "Command Get_priorities not found");
}

TEST_F(Gateway, ArgumentErrorTexts) {
  struct Case {
    const char* command;
    const char* args;
    const char* error;
  };
  // A key absent from the argument object reads `missing required key`, while a field absent
  // inside a record reads `missing field`, in the record reader's words. The kind of a value is
  // judged before its range: 18446744073709551616 is a wrong value where an i32 is wanted but a
  // wrong type where a string is, and 18446744073709551616.0 is a wrong type even for an i32.
  // Large integers are quoted digit by digit, so they must not pass through a double on the way to
  // the message.
  const Case cases[] = {
      {"get_priorities", "{}",
       "invalid args `date` for command `get_priorities`: command get_priorities missing required key date"},
      {"get_priorities", R"({"date":20260307})",
       "invalid args `date` for command `get_priorities`: invalid type: integer `20260307`, expected a string"},
      {"get_priorities", R"({"date":null})",
       "invalid args `date` for command `get_priorities`: invalid type: null, expected a string"},
      {"get_priorities", R"({"Date":"2026-03-07"})",
       "invalid args `date` for command `get_priorities`: command get_priorities missing required key date"},
      // an argument object that is not an object has every key missing
      {"get_priorities", R"(["2026-03-07"])",
       "invalid args `date` for command `get_priorities`: command get_priorities missing required key date"},
      {"get_priorities", "null",
       "invalid args `date` for command `get_priorities`: command get_priorities missing required key date"},
      // only the first failing argument in the table's order is reported
      {"save_priorities", R"({"priorities":5})",
       "invalid args `date` for command `save_priorities`: command save_priorities missing required key date"},
      {"save_priorities", R"({"date":"d","priorities":{"id":"a"}})",
       "invalid args `priorities` for command `save_priorities`: invalid type: map, expected a sequence"},
      {"save_priorities", R"({"date":"d","priorities":[{"id":"a","text":"t","done":1}]})",
       "invalid args `priorities` for command `save_priorities`: invalid type: integer `1`, expected a boolean"},
      {"save_time_block", R"({"date":"d","block":{"id":"b","startSlot":1,"endSlot":2,"category":"work"}})",
       "invalid args `block` for command `save_time_block`: missing field `title`"},
      {"update_brain_dump_item", R"({"id":"x","text":"t"})",
       "invalid args `description` for command `update_brain_dump_item`: command update_brain_dump_item missing "
       "required key description"},
      {"add_brain_dump_item", R"({"text":"t","description":5})",
       "invalid args `description` for command `add_brain_dump_item`: invalid type: integer `5`, expected a string"},
      {"reorder_kanban_items", R"({"column":"ready","ids":["a",2]})",
       "invalid args `ids` for command `reorder_kanban_items`: invalid type: integer `2`, expected a string"},
      // integers beyond the 64-bit range are still integers, out of range or of the wrong type
      {"save_time_block",
       R"({"date":"d","block":{"id":"b","startSlot":18446744073709551616,"endSlot":2,"title":"t","category":"c"}})",
       "invalid args `block` for command `save_time_block`: invalid value: integer `18446744073709551616`, expected "
       "i32"},
      {"save_time_block", R"({"date":"d","block":["b",1,-9223372036854775809,"t","c"]})",
       "invalid args `block` for command `save_time_block`: invalid value: integer `-9223372036854775809`, expected "
       "i32"},
      {"save_priorities", R"({"date":"d","priorities":[["a","t",false,99999999999999999999999]]})",
       "invalid args `priorities` for command `save_priorities`: invalid value: integer `99999999999999999999999`, "
       "expected i32"},
      {"save_time_block", R"({"date":"d","block":{"id":"b","startSlot":4294967296,"endSlot":2,"title":"t","category":"c"}})",
       "invalid args `block` for command `save_time_block`: invalid value: integer `4294967296`, expected i32"},
      {"save_time_block", R"({"date":"d","block":{"id":"b","startSlot":18446744073709551616.0,"endSlot":2}})",
       "invalid args `block` for command `save_time_block`: invalid type: floating point `18446744073709551616.0`, "
       "expected i32"},
      {"save_time_block", R"({"date":"d","block":{"id":"b","startSlot":1e19,"endSlot":2}})",
       "invalid args `block` for command `save_time_block`: invalid type: floating point `10000000000000000000.0`, "
       "expected i32"},
      {"get_priorities", R"({"date":18446744073709551616})",
       "invalid args `date` for command `get_priorities`: invalid type: integer `18446744073709551616`, expected a "
       "string"},
      {"save_priorities", R"({"date":"d","priorities":[{"id":"a","text":"t","done":-18446744073709551616}]})",
       "invalid args `priorities` for command `save_priorities`: invalid type: integer `-18446744073709551616`, "
       "expected a boolean"},
      {"get_stats", R"({"startDate":"2026-03-01"})",
       "invalid args `endDate` for command `get_stats`: command get_stats missing required key endDate"},
      {"update_kanban_attachments", R"({"id":"x","attachments":[]})",
       "invalid args `attachments` for command `update_kanban_attachments`: invalid type: sequence, expected a "
       "string"},
  };
  for (const auto& c : cases) EXPECT_EQ(err(c.command, c.args), c.error) << c.command << " " << c.args;
}

// The keys the table declares are the keys its commands decode: each command's first
// key is the one reported missing when the argument object is empty.
TEST_F(Gateway, EveryDeclaredFirstKeyIsTheOneReportedMissing) {
  for (const auto& signature : command_signatures()) {
    // A command without arguments has no key to miss and would run its body on `{}`.
    if (signature.argument_keys.empty()) continue;
    const std::string name(signature.name);
    const std::string key(signature.argument_keys.front());
    // No rows are set up, since the call ends while decoding. The check relies on the first key of
    // each command being required; a command that starts with an optional key would need a case of
    // its own.
    EXPECT_EQ(err(name, "{}"), "invalid args `" + key + "` for command `" + name + "`: command " + name +
                                   " missing required key " + key);
  }
}

TEST_F(Gateway, ArgumentErrorChangesNothing) {
  // `date` is valid and only `block` fails, for want of `title`. A command that stored anything
  // before all its arguments were decoded would leave a row behind, so both tables must stay
  // empty.
  err("save_time_block", R"({"date":"2026-03-07","block":{"id":"b","startSlot":1,"endSlot":2,"category":"work"}})");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM time_blocks"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM day_index"), "0");
}

TEST_F(Gateway, ExtraKeysAreIgnoredAtBothLevels) {
  // `unused` stands beside the arguments and `isNew` inside the record, and neither causes an
  // error. The listing below answers with the five declared fields alone, so the extra key does
  // not come back.
  EXPECT_EQ(ok("save_time_block", R"({"date":"2026-03-07","unused":{"deep":[1,2]},)"
                                  R"("block":{"id":"b","startSlot":1,"endSlot":2,"title":"t","category":"work",)"
                                  R"("isNew":true}})"),
            "null");
  EXPECT_EQ(ok("get_time_blocks", R"({"date":"2026-03-07","x":1})"),
            R"([{"id":"b","startSlot":1,"endSlot":2,"title":"t","category":"work"}])");
}

// Arrays and objects open at once, the argument object counted as the first.
std::string nested_arrays(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// This text has no `invalid args` prefix and names no key, because the refusal comes while the
// text is read, before any argument is looked at.
constexpr const char* kTooDeep = "the arguments are nested more than 512 levels deep";

TEST_F(Gateway, NestingBeyondTheLimitIsRefusedWhileReading) {
  struct Case {
    const char* command;
    std::string args;
  };
  // A parser or destructor that recurses once per level could run out of stack at 60000 levels, so
  // the refusal has to come before a value that deep is built.
  const std::string deep = nested_arrays(60000);
  // Depth counts wherever it occurs: in a declared argument, inside a record, under a key nobody
  // reads, and in the argument text of a command called with a bare array. The last case sits on
  // the edge with 1 + 1 + 511 = 513 levels, one more than the 512 allowed.
  const Case cases[] = {
      {"get_priorities", R"({"date":)" + deep + "}"},
      {"save_priorities", R"({"date":"2026-03-07","priorities":)" + deep + "}"},
      {"save_time_block", R"({"date":"2026-03-07","block":{"id":"b","isNew":)" + deep + "}}"},
      {"update_kanban_item", R"({"id":"x","text":"t","description":"d","unused":)" + deep + "}"},
      {"get_kanban_items", deep},
      // one level past the limit: the argument object, the record and 511 arrays
      {"save_time_block", R"({"date":"2026-03-07","block":{"id":"b","startSlot":1,"endSlot":2,"title":"t",)"
                          R"("category":"work","isNew":)" + nested_arrays(511) + "}}"},
  };
  for (const auto& c : cases) EXPECT_EQ(err(c.command, c.args), kTooDeep) << c.command;
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM time_blocks"), "0");
}

// The accepting side of the same edge, 1 + 1 + 510 = 512. A value this deep has to survive more
// than parsing: it is ignored as an extra key, copied, compared, and described in an error.
TEST_F(Gateway, NestingUpToTheLimitIsAnOrdinaryValue) {
  // The argument object, the record and 510 arrays under a key the reader ignores.
  const std::string args = R"({"date":"2026-03-07","block":{"id":"b","startSlot":1,"endSlot":2,"title":"t",)"
                           R"("category":"work","isNew":)" + nested_arrays(510) + "}}";
  EXPECT_EQ(ok("save_time_block", args), "null");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM time_blocks"), "1");

  // The shell copies the arguments to the thread that runs the command.
  auto parsed = parse_arguments(args);
  // The lines below dereference the result, so a failed parse must end the test here.
  ASSERT_TRUE(parsed.ok());
  // Copying, comparing and destroying a nested value each take stack for every level when done by
  // recursion. Both values live to the end of the test, so all three happen here at the full
  // permitted depth.
  const Json copy = *parsed;
  EXPECT_EQ(copy, *parsed);

  // In a field that wants a text, the deepest accepted value is answered as the wrong kind.
  EXPECT_EQ(err("get_priorities", R"({"date":)" + nested_arrays(511) + "}"),
            "invalid args `date` for command `get_priorities`: invalid type: sequence, expected a string");
}

TEST_F(Gateway, ArgumentTextThatIsNotJsonIsAnsweredAsSuch) {
  // The cases are an empty text, an object cut short, text after a complete object, arrays cut
  // short, and a value in single quotes. They share one answer, which names no argument because
  // decoding has not begun.
  for (const char* args : {"", "{", R"({"date":"d"} x)", "[[[", "{\"date\":'d'}"}) {
    EXPECT_EQ(err("get_priorities", args), "the arguments are not valid JSON") << args;
  }
}

// The calendar import stores its blocks, so it needs the shared state like every other.
TEST(GatewayWithoutState, EveryCommandAnswersTheMissingStateText) {
  for (const auto name : command_names()) {
    // `date` suits only some of the commands, yet each reply must be about the state. The state is
    // thus checked before a missing key is reported; `get_stats`, for one, would otherwise
    // complain about `startDate`.
    auto reply = invoke_handler(nullptr, name, Json::parse(R"({"date":"d"})"));
    ASSERT_TRUE(reply.has_value()) << name;
    EXPECT_FALSE(reply->ok) << name;
    // `rfind` with position 0 can match only at the start, so this tests a prefix. The field name
    // that follows is left open, and the next check looks for the command's name in backticks
    // anywhere in the text.
    EXPECT_EQ(reply->text.rfind("state not managed for field `", 0), 0u) << reply->text;
    EXPECT_NE(reply->text.find("`" + std::string(name) + "`"), std::string::npos) << reply->text;
  }
}

}  // namespace
}  // namespace quelmora::testing
