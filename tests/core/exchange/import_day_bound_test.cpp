// One calendar may put at most kMaxImportedEventsPerDay blocks on the viewed day. A file
// beyond that is refused whole, before anything is stored: a day of hundreds of thousands
// of blocks would keep the planner from ever loading that day again.

#include <gtest/gtest.h>

#include <string>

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
  ScopedClock clock_{[] { return std::int64_t{1'700'000'000'000}; }};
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
      {1001, "일정이 너무 많아 가져올 수 없습니다: 이 날짜의 일정이 1001개입니다 (한 날짜에 1000개까지)"},
      {200000, "일정이 너무 많아 가져올 수 없습니다: 이 날짜의 일정이 200000개입니다 (한 날짜에 1000개까지)"},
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

}  // namespace
}  // namespace quelmora::testing
