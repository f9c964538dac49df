/*
 * Checks the get_stats command by storing rows with plain SQL and comparing its reply as parsed
 * JSON or exact text. The fixture's helpers fill priorities, time_blocks and day_index, and a date
 * must be in day_index to be reported. The later tests break a table, a value or the lock to tell
 * a fault that costs one count from a fault that ends the command.
 */
#include <gtest/gtest.h>

#include "support/test_store.h"

namespace quelmora::testing {
namespace {

class GetStatsTest : public StoreTest {
 protected:
  std::string stats(const std::string& start, const std::string& end) {
    return ok("get_stats", Json{{"startDate", start}, {"endDate", end}}.dump());
  }
  std::string stats_error(const std::string& start, const std::string& end) {
    return err("get_stats", Json{{"startDate", start}, {"endDate", end}}.dump());
  }
  // The text goes into the statement unescaped, so it must hold no single quote. done is an int
  // rather than a bool so that a test can store a value such as 2.
  void priority(const std::string& id, const std::string& date, const std::string& text, int done) {
    sql("INSERT INTO priorities (id, date, sort_order, text, done) VALUES ('" + id + "', '" + date + "', 0, '" + text +
        "', " + std::to_string(done) + ")");
  }
  // The end slot is exclusive and a slot counts 30 minutes, so slots 10 to 12 give 60 minutes.
  void block(const std::string& id, const std::string& date, int start, int end, const std::string& category) {
    sql("INSERT INTO time_blocks (id, date, start_slot, end_slot, title, category) VALUES ('" + id + "', '" + date +
        "', " + std::to_string(start) + ", " + std::to_string(end) + ", 't', '" + category + "')");
  }
  void record(const std::string& date) { sql("INSERT OR IGNORE INTO day_index (date) VALUES ('" + date + "')"); }
};

TEST_F(GetStatsTest, CountsRatesAndMinutesOfOneDate) {
  record("2024-03-07");
  priority("a", "2024-03-07", "write report", 1);
  priority("b", "2024-03-07", "call", 0);
  priority("c", "2024-03-07", "", 1);  // done but empty: counted in the total only
  block("w1", "2024-03-07", 10, 12, "work");
  block("w2", "2024-03-07", 12, 13, "work");
  block("m1", "2024-03-07", 20, 22, "meeting");
  block("x1", "2024-03-07", 0, 1, "x");
  const Json day = Json::parse(stats("2024-03-07", "2024-03-07"))[0];
  EXPECT_EQ(day["date"], "2024-03-07");
  EXPECT_EQ(day["totalPriorities"], 3);
  EXPECT_EQ(day["donePriorities"], 1);
  // One done out of the two rows with text gives 50; dividing by the total of three would give
  // about 33.3.
  EXPECT_EQ(day["completionRate"], 50.0);
  EXPECT_EQ(day["timeBlocksCount"], 4);
  // Collecting into a map keeps the check independent of the order in which categories are
  // reported.
  std::map<std::string, int> minutes;
  for (const auto& entry : day["categoryMinutes"]) minutes[entry["category"]] = entry["minutes"];
  // The two work blocks cover 2 + 1 slots, so 3 * 30 = 90 minutes.
  EXPECT_EQ(minutes, (std::map<std::string, int>{{"work", 90}, {"meeting", 60}, {"x", 30}}));
}

TEST_F(GetStatsTest, CompletionRateIsUnroundedAndCountsBlankTextAsText) {
  struct Case {
    std::vector<std::pair<std::string, int>> rows;
    // Held as text because the digits of the raw reply are compared, so rounding or a trailing .0
    // would show.
    const char* rate;
  };
  const Case cases[] = {
      {{{"a", 1}, {"b", 0}, {"c", 0}}, "33.33333333333333"},
      {{{"a", 1}, {"b", 1}}, "100"},
      {{{" ", 1}, {"b", 0}}, "50"},
      {{{"", 1}, {"", 0}}, "0"},  // rows but no text
      {{{"a", 2}}, "0"},           // done must hold exactly 1
      {{}, "0"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets its own date so that rows don't mix: n = 0 gives 2024-04-01, and n = 9 would
    // give 2024-04-10 without the padding.
    const std::string date = "2024-04-" + std::string(n < 9 ? "0" : "") + std::to_string(n + 1);
    record(date);
    int k = 0;
    for (const auto& [text, done] : c.rows) priority(date + "-" + std::to_string(k++), date, text, done);
    const std::string reply = stats(date, date);
    // The comma ends the number, so an expected 0 can't match the start of 0.5.
    EXPECT_NE(reply.find(std::string("\"completionRate\":") + c.rate + ","), std::string::npos) << reply;
    ++n;
  }
}

TEST_F(GetStatsTest, ReportsExactlyTheRecordedDatesInTheInclusiveRange) {
  // Recorded out of order, with both ends of the range and the days just outside it, so sorting
  // and bounds are checked together.
  for (const char* date : {"2024-03-09", "2024-03-01", "2024-03-31", "2024-04-01", "2024-02-29"}) record(date);
  priority("unrecorded", "2024-03-15", "not in the index", 1);
  EXPECT_EQ(stats("2024-03-01", "2024-03-31"),
            R"([{"date":"2024-03-01","totalPriorities":0,"donePriorities":0,"completionRate":0,"timeBlocksCount":0,"categoryMinutes":[]},)"
            R"({"date":"2024-03-09","totalPriorities":0,"donePriorities":0,"completionRate":0,"timeBlocksCount":0,"categoryMinutes":[]},)"
            R"({"date":"2024-03-31","totalPriorities":0,"donePriorities":0,"completionRate":0,"timeBlocksCount":0,"categoryMinutes":[]}])");
  EXPECT_EQ(stats("2024-03-31", "2024-03-01"), "[]");
  EXPECT_EQ(stats("2025-01-01", "2025-12-31"), "[]");
  EXPECT_EQ(Json::parse(stats("2024-03-09", "2024-03-09")).size(), 1u);
}

TEST_F(GetStatsTest, AFailingPriorityCountGivesZerosAndGoesOn) {
  record("2024-03-07");
  block("w1", "2024-03-07", 10, 12, "work");
  // a row whose done column overflows when read makes the count statement fail as it steps
  sql("DROP TABLE priorities;"
      "CREATE VIEW priorities AS SELECT '2024-03-07' AS date, 'x' AS text, abs(-9223372036854775807 - 1) AS done");
  EXPECT_EQ(stats("2024-03-07", "2024-03-07"),
            R"([{"date":"2024-03-07","totalPriorities":0,"donePriorities":0,"completionRate":0,"timeBlocksCount":1,"categoryMinutes":[{"category":"work","minutes":60}]}])");
}

TEST_F(GetStatsTest, FailuresThatEndTheCommand) {
  record("2024-03-06");
  record("2024-03-07");
  block("ok", "2024-03-06", 10, 12, "work");
  // minutes beyond 32 bits on the second date drop the first date's statistics too
  block("huge", "2024-03-07", 0, 100'000'000, "work");
  // 100,000,000 slots of 30 minutes make 3,000,000,000, above the 32-bit maximum of 2,147,483,647.
  EXPECT_EQ(stats_error("2024-03-01", "2024-03-31"), "Integer 3000000000 out of range at index 1");

  // Tables go in the reverse of the order in which the command needs them, so each new message
  // names the table just dropped although the earlier ones are missing too.
  sql("DROP TABLE time_blocks");
  EXPECT_EQ(stats_error("2024-03-01", "2024-03-31"), "no such table: time_blocks");
  sql("DROP TABLE priorities");
  EXPECT_EQ(stats_error("2024-03-01", "2024-03-31"), "no such table: priorities");
  sql("DROP TABLE day_index");
  EXPECT_EQ(stats_error("2024-03-01", "2024-03-31"), "no such table: day_index");
}

TEST_F(GetStatsTest, PoisonedLock) {
  poison();
  EXPECT_EQ(stats_error("2024-03-01", "2024-03-31"), "poisoned lock: another task failed inside");
}

}  // namespace
}  // namespace quelmora::testing
