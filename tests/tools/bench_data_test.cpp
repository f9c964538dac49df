/*
 * Tests the generated benchmark data at three levels: the text and date helpers alone, a filled
 * database read back through the application's command handlers, and the command-line tool run as
 * a separate program. The database tests fill a connection in a temporary directory, move it into
 * an AppState and then query it by command name, so they see what the application would see.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "bench_data.h"
#include "commands/boards/description_limit.h"
#include "gateway/invoke_handler.h"
#include "store/app_state.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace quelmora {
namespace {

using testing::TempDir;

TEST(BenchMarkdown, HasTheExactLengthAndEndsOnWholeLines) {
  // 2 is the smallest length that works: it yields one dot and a newline.
  for (std::size_t bytes : {2u, 100u, 4096u, 200u * 1024u, 1024u * 1024u}) {
    const std::string text = bench::bench_markdown(bytes);
    EXPECT_EQ(text.size(), bytes);
    EXPECT_EQ(text.back(), '\n');
    // Only whole UTF-8 sequences: no continuation byte starts a line or follows an ASCII byte.
    for (std::size_t i = 1; i < text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      const auto before = static_cast<unsigned char>(text[i - 1]);
      if ((byte & 0xC0) == 0x80) ASSERT_GE(before, 0x80) << "cut sequence at " << i << " of " << bytes;
    }
  }
  const std::string large = bench::bench_markdown(200 * 1024);
  for (const char* piece : {"\n## ", "**", "`release-", "](https://", "- [x] ", "\n> ", "```ts", "|---|", "\n---\n"}) {
    EXPECT_NE(large.find(piece), std::string::npos) << piece;
  }
}

// The benchmarks' long descriptions are ones the dialogs can still save.
TEST(BenchDatabase, LongDescriptionsFitUnderTheDescriptionLimit) {
  for (const auto& row : bench::kLargeDescriptions) {
    EXPECT_LE(bench::bench_markdown(row.bytes).size(), kMaxDescriptionBytes) << row.id;
  }
}

TEST(BenchDatabase, LongDescriptionsSitOnActiveRowsAtTheTopOfTheirColumns) {
  TempDir dir;
  auto conn = open_database(dir.path() / "quelmora.db");
  ASSERT_TRUE(conn);
  // The fill has to come before the connection is moved into the state.
  ASSERT_TRUE(bench::fill_bench_database(*conn, {3, 20, 20}));
  AppState state(dir.path(), std::move(conn).value());

  auto kanban = invoke_handler(&state, "get_kanban_items", Json::object());
  ASSERT_TRUE(kanban && kanban->ok);
  const Json columns = Json::parse(kanban->text);
  // Card 1 lands in the second column with sort order 0 and an active status, so the long
  // description heads its column; card 2 does the same in the third.
  EXPECT_EQ(columns["ready"][0]["id"], "k1");
  EXPECT_EQ(columns["ready"][0]["text"], "긴 설명 1MB");
  EXPECT_EQ(columns["ready"][0]["description"].get<std::string>().size(), 1024u * 1024u);
  EXPECT_EQ(columns["inProgress"][0]["id"], "k2");
  EXPECT_EQ(columns["inProgress"][0]["description"].get<std::string>().size(), 200u * 1024u);

  auto notes = invoke_handler(&state, "get_brain_dump_items", Json::object());
  ASSERT_TRUE(notes && notes->ok);
  // Counting the matches keeps the loop from passing when neither note is listed.
  std::size_t long_notes = 0;
  for (const Json& note : Json::parse(notes->text)) {
    if (note["id"] == "n0" || note["id"] == "n1") {
      ++long_notes;
      EXPECT_GE(note["description"].get<std::string>().size(), 200u * 1024u);
    }
  }
  EXPECT_EQ(long_notes, 2u);
}

// Formats the local date with strftime, apart from bench_today and civil_date, so an error in
// their day arithmetic cannot hide here.
std::string local_date_today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// A start on the database finds today's plan, yesterday's unfinished priorities to carry
// over and this week's statistics, as after years of use that go on until today.
TEST(BenchDatabase, ItsDaysEndTodayWithUnfinishedPrioritiesYesterday) {
  TempDir dir;
  auto conn = open_database(dir.path() / "quelmora.db");
  ASSERT_TRUE(conn);
  // Local midnight may pass during the fill, so the date on either side of it is accepted.
  const std::string before = local_date_today();
  ASSERT_TRUE(bench::fill_bench_database(*conn, {3, 0, 0}));
  const std::string after = local_date_today();
  AppState state(dir.path(), std::move(conn).value());

  auto dates = invoke_handler(&state, "get_dates_with_data", Json::object());
  ASSERT_TRUE(dates && dates->ok);
  const Json listed = Json::parse(dates->text);
  // Fatal on a mismatch, because back() and sorted[1] below rely on the three dates.
  ASSERT_EQ(listed.size(), 3u);
  std::vector<std::string> sorted(listed.begin(), listed.end());
  std::sort(sorted.begin(), sorted.end());
  const std::string today = sorted.back();
  EXPECT_TRUE(today == before || today == after) << today << " is not today, " << before;
  EXPECT_EQ(bench::bench_date(2, 3), today);
  // Index 3649 is today only while the default day count is 3650.
  EXPECT_EQ(bench::bench_date(3649), today);

  auto planned = invoke_handler(&state, "get_time_blocks", Json{{"date", today}});
  ASSERT_TRUE(planned && planned->ok);
  EXPECT_EQ(Json::parse(planned->text).size(), 10u);
  // sorted[1] is day index 1, yesterday. Its priorities are done when (1 + k) % 2 is 1, so k = 1
  // and k = 3 are left unfinished.
  auto unfinished = invoke_handler(&state, "get_incomplete_priorities", Json{{"date", sorted[1]}});
  ASSERT_TRUE(unfinished && unfinished->ok);
  EXPECT_FALSE(Json::parse(unfinished->text).empty());
}

// The rows sit on the edges of the calculation: the epoch, both sides of a leap day, a year's end,
// and 2000, a century year that does have a 29 February.
TEST(BenchDate, CountsCalendarDaysAcrossMonthsAndLeapYears) {
  const struct {
    int days_since_epoch;
    const char* date;
  } cases[] = {
      {0, "1970-01-01"}, {16801, "2016-01-01"}, {16860, "2016-02-29"}, {16861, "2016-03-01"},
      {20453, "2025-12-31"}, {20454, "2026-01-01"}, {11016, "2000-02-29"},
  };
  for (const auto& c : cases) EXPECT_EQ(bench::civil_date(c.days_since_epoch), c.date) << c.days_since_epoch;
  EXPECT_EQ(bench::bench_date(0, 1), bench::civil_date(bench::bench_today()));
  // Ten days ending today begin nine days earlier.
  EXPECT_EQ(bench::bench_date(0, 10), bench::civil_date(bench::bench_today() - 9));
}

TEST(MakeBenchDb, WritesTheDatabaseOnceAndNeverOverwritesIt) {
  TempDir dir;
  // The apostrophe and the space show that the path is used as written; the folder does not exist
  // before the first run.
  const auto data = dir.path() / "it's data";
  const std::string exe = QUELMORA_MAKE_BENCH_DB_EXE;
  ASSERT_EQ(testing::run_program({exe, data.string()}).exit_code, 0);
  EXPECT_TRUE(std::filesystem::is_directory(data / "attachments"));
  const auto size = std::filesystem::file_size(data / "quelmora.db");
  // A database holding just the tables would be far smaller, so this shows that the rows were
  // written.
  EXPECT_GT(size, 4u * 1024u * 1024u);

  // The second run must fail and leave the file's size as it was; a run without a folder argument
  // must fail too.
  EXPECT_NE(testing::run_program({exe, data.string()}).exit_code, 0);
  EXPECT_EQ(std::filesystem::file_size(data / "quelmora.db"), size);
  EXPECT_NE(testing::run_program({exe}).exit_code, 0);
}

}  // namespace
}  // namespace quelmora
