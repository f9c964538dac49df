/*
 * Checks the JSON export and the time stamp it carries. The clock and the UTC offset are replaced
 * by fixed values, so the whole file can be compared byte for byte with a golden document or a
 * literal. A second, independent route builds the same document through the general member writer,
 * and both routes must agree on unusual texts as well as on the errors for unreadable rows. The
 * stamp format is then tested separately over a range of instants and offsets.
 */
#include <gtest/gtest.h>

#include "export_fixture.h"
#include "exchange_test_support.h"
#include "commands/exchange/pretty_json.h"
#include "platform/local_time.h"
#include "store/app_state.h"
#include "store/queries.h"
#include "support/edge_texts.h"
#include "support/test_store.h"

namespace quelmora::testing {
namespace {

// 2024-03-07T12:34:56.789 at +09:00 (03:34:56.789 UTC).
constexpr std::int64_t kFixedNanos = 1'709'782'496'789'000'000;
// Offsets are seconds east of UTC, so this is 32400.
constexpr std::int32_t kSeoulOffset = 9 * 3600;

// The replaced clock and offset are members, so they are in place before a test body runs.
// Together they give the stamp 2024-03-07T12:34:56.789+09:00, which the literals below repeat.
class ExportJsonTest : public StoreTest {
 protected:
  std::filesystem::path out_ = dir_.path() / "export.json";
  ScopedNanoClock clock_{[] { return kFixedNanos; }};
  ScopedUtcOffset offset_{[](std::int64_t) { return kSeoulOffset; }};
};

TEST_F(ExportJsonTest, EveryRowOfTheFourTablesMatchesTheGoldenDocument) {
  sql(kExportFixtureSql);
  EXPECT_EQ(ok("export_json", path_args(out_)), "null");
  EXPECT_EQ(read_bytes(out_), read_bytes(test_data("export_fixture.expected.json")));
}

TEST_F(ExportJsonTest, EmptyDatabaseGivesEmptyArraysAndTheStampBetweenBrainDumpAndKanban) {
  ok("export_json", path_args(out_));
  // The keys are in alphabetical order, which puts exportedAt between the arrays. An empty array
  // stays on one line, and no line break ends the file.
  EXPECT_EQ(read_bytes(out_),
            "{\n"
            "  \"brainDump\": [],\n"
            "  \"exportedAt\": \"2024-03-07T12:34:56.789+09:00\",\n"
            "  \"kanban\": [],\n"
            "  \"priorities\": [],\n"
            "  \"timeBlocks\": []\n"
            "}");
}

TEST_F(ExportJsonTest, ReplacesTheWholeContentOfAnExistingFile) {
  // The old content is far longer than the new document, so a file that was overwritten but not
  // shortened would still show a tilde.
  write_bytes(out_, std::string(4096, '~'));
  ok("export_json", path_args(out_));
  const std::string text = read_bytes(out_);
  EXPECT_EQ(text.front(), '{');
  EXPECT_EQ(text.back(), '}');
  EXPECT_EQ(text.find('~'), std::string::npos);
}

TEST_F(ExportJsonTest, WriteFailuresAnswerTheSaveErrorAndChangeNothing) {
  sql(kExportFixtureSql);
  EXPECT_EQ(err("export_json", path_args(dir_.path() / "no-such-folder" / "export.json")),
            "파일 저장 실패: No such file or directory (os error 2)");
  EXPECT_EQ(err("export_json", path_args(dir_.path())), "파일 저장 실패: Is a directory (os error 21)");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "no-such-folder"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM priorities"), "4");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM kanban"), "4");
}

TEST_F(ExportJsonTest, QueryFailuresAnswerTheDatabaseTextAndWriteNothing) {
  sql(kExportFixtureSql);
  // The column cannot turn 'yes' into a number, so it keeps the text and the read refuses it. Done
  // is the fifth column, index 4.
  sql("UPDATE priorities SET done = 'yes' WHERE id = 'p1'");
  EXPECT_EQ(err("export_json", path_args(out_)), "Invalid column type Text at index: 4, name: done");
  EXPECT_FALSE(std::filesystem::exists(out_));

  // Setting done on all rows makes the priorities readable again, which leaves the dropped table
  // as the only fault.
  sql("UPDATE priorities SET done = 1; DROP TABLE kanban");
  EXPECT_EQ(err("export_json", path_args(out_)), "no such table: kanban");
  EXPECT_FALSE(std::filesystem::exists(out_));
}

// The document as the member-list writer gives it: each row read into a list of members,
// which the writer sorts by key, and the arrays put together as written members.
std::string export_through_members(AppState& state, const std::string& exported_at) {
  // Entry i of columns describes column i of the SELECT, so both lists must be changed together.
  // The names differ because the document uses sortOrder where the table has sort_order.
  struct Query {
    std::string_view key;
    std::string_view sql;
    std::vector<std::pair<std::string_view, char>> columns;  // 't'ext, 'i'nteger, 'b'oolean
  };
  // The tables are read in this order, so when several are faulty the first one here decides the
  // error text. It has no effect on the finished document, whose keys are sorted.
  const Query queries[] = {
      {"priorities", "SELECT id, date, sort_order, text, done FROM priorities ORDER BY date, sort_order",
       {{"id", 't'}, {"date", 't'}, {"sortOrder", 'i'}, {"text", 't'}, {"done", 'b'}}},
      {"timeBlocks",
       "SELECT id, date, start_slot, end_slot, title, category FROM time_blocks ORDER BY date, start_slot",
       {{"id", 't'}, {"date", 't'}, {"startSlot", 'i'}, {"endSlot", 'i'}, {"title", 't'}, {"category", 't'}}},
      {"brainDump", "SELECT id, text, done, description, created_at FROM brain_dump ORDER BY created_at",
       {{"id", 't'}, {"text", 't'}, {"done", 'b'}, {"description", 't'}, {"createdAt", 't'}}},
      {"kanban",
       "SELECT id, text, column_name, sort_order, description, created_at FROM kanban ORDER BY column_name, "
       "sort_order",
       {{"id", 't'}, {"text", 't'}, {"columnName", 't'}, {"sortOrder", 'i'}, {"description", 't'}, {"createdAt", 't'}}},
  };
  // Held until the function returns, so all four tables are read under one lock. The caller must
  // not hold it already.
  auto conn = state.db.lock();
  std::vector<WrittenMember> document;
  for (const auto& query : queries) {
    auto stmt = (*conn)->prepare(query.sql);
    if (!stmt) return "error: " + db_error_text(std::move(stmt).error());
    // The array sits one level inside the document, which puts its rows at an indent of four
    // spaces.
    PrettyArray array(1);
    for (;;) {
      auto has_row = stmt->step();
      if (!has_row) return "error: " + db_error_text(std::move(has_row).error());
      if (!*has_row) break;
      std::vector<JsonMember> members;
      // Columns are read from left to right and the first failure returns, so a row with two bad
      // columns reports the leftmost.
      for (std::size_t i = 0; i < query.columns.size(); ++i) {
        const auto [key, kind] = query.columns[i];
        if (kind == 't') {
          auto text = stmt->text(static_cast<int>(i));
          if (!text) return "error: " + db_error_text(std::move(text).error());
          members.push_back({key, *text});
        } else {
          auto number = stmt->int32(static_cast<int>(i));
          if (!number) return "error: " + db_error_text(std::move(number).error());
          // Booleans are read as integers first, so they go through the same type and range
          // checks; a stored 2 becomes true.
          members.push_back({key, kind == 'b' ? JsonScalar(*number != 0) : JsonScalar(*number)});
        }
      }
      array.add(std::move(members));
    }
    document.push_back({query.key, array.take()});
  }
  // The document takes members that are already written out, so the stamp is first turned into a
  // quoted JSON string.
  std::string stamp;
  write_pretty_scalar(stamp, JsonScalar(exported_at));
  document.push_back({"exportedAt", stamp});
  std::string text;
  // Sorting happens here: exportedAt was added last but comes out second, after brainDump.
  write_pretty_object(text, std::move(document), 0);
  return text;
}

TEST_F(ExportJsonTest, TheDocumentWrittenFromItsRowsIsTheMemberWritersTextByteForByte) {
  const auto texts = edge_texts();
  {
    // The inner block gives the lock back before the two exports below need it.
    auto conn = state_->db.lock();
    // Two rounds over the texts, each paired with another one from the list. The position i starts
    // the id, and number cycles through -1, 0 and 1, so negative and repeated sort positions occur
    // too.
    for (std::size_t i = 0; i < texts.size() * 2; ++i) {
      const std::string& text = texts[i % texts.size()];
      const std::string& other = texts[(i * 5 + 2) % texts.size()];
      const std::string id = std::to_string(i) + other;
      const auto number = static_cast<std::int64_t>(i % 3) - 1;
      // All four inserts run, in the order written, before the first status is checked.
      for (auto status : {
               execute_with(**conn,
                            "INSERT INTO priorities (id, date, sort_order, text, done) VALUES (?1, ?2, ?3, ?4, ?5)",
                            id, other, number, text, std::int64_t(i % 3)),
               execute_with(**conn,
                            "INSERT INTO time_blocks (id, date, start_slot, end_slot, title, category) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                            id, other, number, std::int64_t(i), text, other),
               execute_with(**conn,
                            "INSERT INTO brain_dump (id, text, done, description, created_at) "
                            "VALUES (?1, ?2, ?3, ?4, ?5)",
                            id, text, std::int64_t(i % 2), other, other),
               execute_with(**conn,
                            "INSERT INTO kanban (id, text, column_name, sort_order, description, created_at) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                            id, text, other, number, text, other),
           }) {
        ASSERT_TRUE(status.ok()) << db_error_text(status.error());
      }
    }
  }
  const std::string expected = export_through_members(*state_, "2024-03-07T12:34:56.789+09:00");
  // Makes sure the reference is a real document with at least one brain dump row. Otherwise an
  // error text could be taken for the expected content.
  ASSERT_EQ(expected.rfind("{\n  \"brainDump\": [\n    {\n", 0), 0u) << expected;
  ok("export_json", path_args(out_));
  EXPECT_EQ(read_bytes(out_), expected);

  // Unreadable rows fail both with the same text, the first bad column in column order.
  const char* faults[] = {
      "UPDATE priorities SET done = 'yes', text = x'01' WHERE rowid = 3",
      "UPDATE time_blocks SET title = CAST(x'e080af' AS TEXT) WHERE rowid = 5",
      "UPDATE brain_dump SET created_at = x'00', done = 2.5 WHERE rowid = 7",
      "UPDATE kanban SET sort_order = 4294967296, description = CAST(x'ff' AS TEXT) WHERE rowid = 2",
  };
  // In the first fault text (index 3) is reported although done (index 4) is named first in the
  // UPDATE. In the third, done at index 2 comes before created_at at index 4.
  for (const char* fault : faults) {
    // Each fault is undone before the next. A broken priorities row would otherwise fail first in
    // every later round, since that table is read first.
    sql("SAVEPOINT fault");
    sql(fault);
    const std::string failed = export_through_members(*state_, "");
    // Equal texts prove agreement on the error only if the reference really failed.
    EXPECT_EQ(failed.rfind("error: ", 0), 0u) << fault;
    EXPECT_EQ("error: " + err("export_json", path_args(dir_.path() / "failed.json")), failed) << fault;
    // Rolling back to a savepoint leaves it open, so it has to be released as well.
    sql("ROLLBACK TO fault; RELEASE fault");
  }
}

TEST_F(ExportJsonTest, PoisonedLockWritesNothing) {
  poison();
  EXPECT_EQ(err("export_json", path_args(out_)), "poisoned lock: another task failed inside");
  EXPECT_FALSE(std::filesystem::exists(out_));
}

// An instant in nanoseconds since 1970 UTC, an offset in seconds, and the stamp expected for the
// pair.
struct StampCase {
  std::int64_t nanos;
  std::int32_t offset;
  const char* text;
};

TEST(Rfc3339, FractionAndOffsetRules) {
  // A fraction of 789'100'000 ns is no whole number of milliseconds but is one of microseconds, so
  // six digits appear, zeros included. An offset of 5 * 3600 + 2700 = 20700 seconds prints as
  // +05:45. At -1 ns the second must round down to 23:59:59 with a fraction of 999999999; rounding
  // toward zero would land in 1970.
  const StampCase cases[] = {
      // the fraction: none when zero, else the fewest of 3, 6 or 9 digits that hold it
      {1'709'782'496'000'000'000, kSeoulOffset, "2024-03-07T12:34:56+09:00"},
      {1'709'782'496'789'000'000, kSeoulOffset, "2024-03-07T12:34:56.789+09:00"},
      {1'709'782'496'001'000'000, kSeoulOffset, "2024-03-07T12:34:56.001+09:00"},
      {1'709'782'496'789'100'000, kSeoulOffset, "2024-03-07T12:34:56.789100+09:00"},
      {1'709'782'496'000'001'000, kSeoulOffset, "2024-03-07T12:34:56.000001+09:00"},
      {1'709'782'496'789'123'456, kSeoulOffset, "2024-03-07T12:34:56.789123456+09:00"},
      {1'709'782'496'000'000'001, kSeoulOffset, "2024-03-07T12:34:56.000000001+09:00"},
      // UTC keeps a numeric offset; negative and half-hour offsets; the local date rolls over
      {1'709'782'496'000'000'000, 0, "2024-03-07T03:34:56+00:00"},
      {1'709'782'496'000'000'000, -5 * 3600, "2024-03-06T22:34:56-05:00"},
      {1'709'782'496'000'000'000, -(3 * 3600 + 1800), "2024-03-07T00:04:56-03:30"},
      {1'709'782'496'000'000'000, 5 * 3600 + 2700, "2024-03-07T09:19:56+05:45"},
      {1'709'823'600'000'000'000, kSeoulOffset, "2024-03-08T00:00:00+09:00"},
      // leap day, the epoch and before it
      {1'709'164'800'000'000'000, 0, "2024-02-29T00:00:00+00:00"},
      {0, 0, "1970-01-01T00:00:00+00:00"},
      {-1, 0, "1969-12-31T23:59:59.999999999+00:00"},
      {-86'400'000'000'000, kSeoulOffset, "1969-12-31T09:00:00+09:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_rfc3339(c.nanos, c.offset), c.text) << c.nanos << " " << c.offset;
}

TEST(Rfc3339, LocalNowUsesTheOffsetAtThatInstant) {
  // Starts at a value the clock cannot produce here, so an offset function that was not called
  // would be noticed.
  std::int64_t asked = -1;
  ScopedNanoClock clock([] { return std::int64_t{1'709'782'496'500'000'000}; });
  ScopedUtcOffset offset([&](std::int64_t seconds) {
    asked = seconds;
    return 3600;
  });
  EXPECT_EQ(local_rfc3339_now(), "2024-03-07T04:34:56.500+01:00");
  // The offset is asked for in whole seconds of the same instant, with the half second dropped.
  // Its 3600 then moves 03:34:56 UTC to 04:34:56.
  EXPECT_EQ(asked, 1'709'782'496);
}

}  // namespace
}  // namespace quelmora::testing
