// An import may leave at most kMaxImportedEventsPerDay blocks on the viewed day, the blocks
// the day already holds counted. A calendar that would take the day beyond that is refused
// whole, before anything is stored: a day of hundreds of thousands of blocks, from one
// file or from many imports, would keep the planner from ever loading that day again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/exchange/ics_reader.h"
#include "exchange_test_support.h"
#include "platform/clock.h"
#include "support/test_store.h"

namespace quelmora::testing {
namespace {

// The smallest event that lands on a day: nothing but its times.
std::string events(int count, const char* day) {
  const std::string one = std::string("BEGIN:VEVENT\nDTSTART:") + day + "T090000\nDTEND:" + day + "T100000\nEND:VEVENT\n";
  std::string text;
  text.reserve(one.size() * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) text += one;
  return text;
}

class ImportDayBoundTest : public StoreTest {
 protected:
  std::string args() const { return Json{{"path", path_.string()}, {"date", "2024-03-07"}}.dump(); }
  std::string stored() { return scalar("SELECT COUNT(*) FROM time_blocks"); }

  std::filesystem::path path_ = dir_.path() / "calendar.ics";
  std::int64_t clock_now_ = 1'700'000'000'000;
  ScopedClock clock_{[this] { return clock_now_; }};
};

TEST_F(ImportDayBoundTest, TheBoundIsAThousandEvents) { EXPECT_EQ(kMaxImportedEventsPerDay, 1000u); }

TEST_F(ImportDayBoundTest, AsManyAsTheBoundOnTheDayAreStoredWhateverOtherDaysHold) {
  // Events on other dates are not blocks of this day and do not count.
  write_bytes(path_, events(5000, "20240308") + events(1000, "20240307") + events(5000, "20240306"));
  ok("import_ics", args());
  EXPECT_EQ(stored(), "1000");
}

TEST_F(ImportDayBoundTest, OneBeyondTheBoundOrFarBeyondIsRefusedAndNothingIsStored) {
  struct Case {
    int count;
    const char* text;
  };
  const Case cases[] = {
      {1001, "일정이 너무 많아 가져올 수 없습니다: 가져오면 이 날짜의 일정이 1001개가 됩니다 (한 날짜에 1000개까지)"},
      {200000,
       "일정이 너무 많아 가져올 수 없습니다: 가져오면 이 날짜의 일정이 200000개가 됩니다 (한 날짜에 1000개까지)"},
  };
  for (const Case& c : cases) {
    write_bytes(path_, events(c.count, "20240307"));
    // A reply of thousands of blocks would bury the failure: only its kind is shown.
    const Reply reply = invoke("import_ics", args());
    EXPECT_EQ(reply.ok ? std::string("(imported)") : reply.text, c.text) << c.count;
    EXPECT_EQ(stored(), "0") << c.count;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM day_index"), "0") << c.count;
  }
}

// Imports of real files one after the other: each counts what the day holds by then, the
// blocks of earlier imports and those made by hand alike; other days do not count.
TEST_F(ImportDayBoundTest, AnImportThatWouldTakeTheDayPastTheBoundIsRefusedWholeWithTheDaysTotal) {
  struct Step {
    int events;
    const char* day;
    const char* refusal;  // nullptr: stored
  };
  struct Case {
    const char* name;
    int by_hand;  // blocks saved on the viewed day before the imports
    std::vector<Step> imports;
    const char* stored;  // blocks on the viewed day at the end
  };
  const char* const kPast1001 =
      "일정이 너무 많아 가져올 수 없습니다: 가져오면 이 날짜의 일정이 1001개가 됩니다 (한 날짜에 1000개까지)";
  const Case cases[] = {
      {"the same file again", 0,
       {{1000, "20240307", nullptr},
        {1000, "20240307",
         "일정이 너무 많아 가져올 수 없습니다: 가져오면 이 날짜의 일정이 2000개가 됩니다 (한 날짜에 1000개까지)"}},
       "1000"},
      {"small files up to the bound, then one more event", 0,
       {{400, "20240307", nullptr}, {600, "20240307", nullptr}, {1, "20240307", kPast1001}},
       "1000"},
      {"blocks made by hand count", 12, {{988, "20240307", nullptr}}, "1000"},
      {"blocks made by hand and one event too many", 12, {{989, "20240307", kPast1001}}, "12"},
      {"a full other day does not count", 0, {{1000, "20240308", nullptr}, {1000, "20240307", nullptr}}, "1000"},
  };
  for (const Case& c : cases) {
    sql("DELETE FROM time_blocks; DELETE FROM day_index;");
    for (int i = 0; i < c.by_hand; ++i) {
      ok("save_time_block", Json{{"date", "2024-03-07"},
                                 {"block",
                                  {{"id", "hand" + std::to_string(i)},
                                   {"startSlot", 1},
                                   {"endSlot", 2},
                                   {"title", "손으로"},
                                   {"category", "work"}}}}
                                .dump());
    }
    int made = 0;
    for (const Step& step : c.imports) {
      write_bytes(path_, events(step.events, step.day));
      const std::string date = std::string(step.day).substr(0, 4) + "-" + std::string(step.day).substr(4, 2) + "-" +
                               std::string(step.day).substr(6, 2);
      // Each import gets its own ids from the clock.
      clock_now_ = 1'700'000'000'000 + ++made;
      const Reply reply = invoke("import_ics", Json{{"path", path_.string()}, {"date", date}}.dump());
      if (step.refusal == nullptr) {
        EXPECT_TRUE(reply.ok) << c.name << ": " << reply.text;
      } else {
        EXPECT_EQ(reply.ok ? std::string("(imported)") : reply.text, step.refusal) << c.name;
      }
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM time_blocks WHERE date = '2024-03-07'"), c.stored) << c.name;
  }
}

}  // namespace
}  // namespace quelmora::testing
