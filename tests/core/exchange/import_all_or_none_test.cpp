// An import stores every block of its calendar or none: a failure part way through, or
// a stop request arriving while it stores, leaves the day as it was.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "exchange_test_support.h"
#include "platform/clock.h"
#include "platform/stop_request.h"
#include "support/test_store.h"

namespace quelmora::testing {
namespace {

// Each event fills the first half of its hour: hour 5 gives 050000 to 053000, which is slots 2 to
// 3 on the half-hour grid that starts at 04:00.
std::string event(const std::string& title, int hour) {
  char start[16];
  char end[16];
  std::snprintf(start, sizeof start, "%02d0000", hour);
  std::snprintf(end, sizeof end, "%02d3000", hour);
  return "BEGIN:VEVENT\nSUMMARY:" + title + "\nDTSTART:20240307T" + start + "\nDTEND:20240307T" + end +
         "\nEND:VEVENT\n";
}

// A stop request from inside the database work, as quitting would send it from the
// window's thread while the import runs.
void request_stop_from_sql(sqlite3_context* context, int, sqlite3_value**) {
  // Runs inside the SQL statement that calls it, so the request lands at one exact row instead of
  // depending on thread timing.
  request_stop();
  sqlite3_result_null(context);
}

class ImportAllOrNoneTest : public StoreTest {
 protected:
  ImportAllOrNoneTest() {
    // Plain SQL adds this row without an entry in day_index, so a count of 0 there later shows
    // that the import left no entry either.
    sql("INSERT INTO time_blocks (id, date, start_slot, end_slot, title, category) "
        "VALUES ('kept', '2024-03-07', 0, 1, 'before', 'work')");
    std::string calendar;
    // Sixteen events, hours 5 to 20. The one titled "middle" is the eighth, so seven come before
    // it.
    for (int hour = 5; hour <= 20; ++hour) calendar += event(hour == 12 ? "middle" : "event", hour);
    write_bytes(path_, calendar);
  }
  // The request outlives the fixture; left set, it would stop imports of later tests in the same
  // process.
  ~ImportAllOrNoneTest() override { clear_stop_request(); }

  std::string import() { return err("import_ics", Json{{"path", path_.string()}, {"date", "2024-03-07"}}.dump()); }
  std::string blocks() { return scalar("SELECT group_concat(id) FROM time_blocks"); }

  std::filesystem::path path_ = dir_.path() / "calendar.ics";
  ScopedClock clock_{[] { return std::int64_t{1'700'000'000'000}; }};
};

TEST_F(ImportAllOrNoneTest, AFailingBlockInTheMiddleLeavesNoneStored) {
  // ABORT undoes only the failing statement. Rows from earlier statements of the same transaction
  // go only when that transaction is rolled back.
  sql("CREATE TRIGGER refuse_middle BEFORE INSERT ON time_blocks WHEN NEW.title = 'middle' "
      "BEGIN SELECT RAISE(ABORT, 'refused in the middle'); END");
  EXPECT_EQ(import(), "refused in the middle");
  EXPECT_EQ(blocks(), "kept");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM day_index"), "0");
}

TEST_F(ImportAllOrNoneTest, AStopRequestWhileStoringLeavesNoneStored) {
  {
    // An SQL function belongs to one connection, so it is registered on the store's own. The
    // closing brace releases the lock before the import needs it.
    auto conn = state_->db.lock();
    ASSERT_TRUE(conn.ok());
    ASSERT_EQ(sqlite3_create_function((*conn)->handle(), "request_stop_now", 0, SQLITE_UTF8, nullptr,
                                      &request_stop_from_sql, nullptr, nullptr),
              SQLITE_OK);
  }
  // The eighth insert itself succeeds here; the import has to notice the request afterwards and
  // give up rows already written.
  sql("CREATE TRIGGER stop_in_the_middle AFTER INSERT ON time_blocks WHEN NEW.title = 'middle' "
      "BEGIN SELECT request_stop_now(); END");
  EXPECT_EQ(import(), "프로그램을 종료하는 중이라 작업을 중단했습니다");
  EXPECT_EQ(blocks(), "kept");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM day_index"), "0");
}

TEST_F(ImportAllOrNoneTest, AStopRequestBeforeTheImportStoresNothing) {
  request_stop();
  EXPECT_EQ(import(), "프로그램을 종료하는 중이라 작업을 중단했습니다");
  EXPECT_EQ(blocks(), "kept");

  clear_stop_request();
  // With the request cleared the same file imports: 16 events and the kept row make 17.
  EXPECT_EQ(ok("import_ics", Json{{"path", path_.string()}, {"date", "2024-03-07"}}.dump()).front(), '[');
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM time_blocks"), "17");
}

}  // namespace
}  // namespace quelmora::testing
