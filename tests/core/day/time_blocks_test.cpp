/*
 * Exercises saving, reading and deleting time blocks through the command interface and compares
 * the answers literally. A block is identified by its id alone, so saving a known id overwrites
 * that block even on another date. Saving also records the date in day_index, and the two writes
 * stand or fall together. Deleting or moving a block leaves the recorded date in place, which
 * several tests confirm through get_dates_with_data.
 */
#include <gtest/gtest.h>

#include "support/test_store.h"

namespace quelmora::testing {
namespace {

// Builds the argument object by joining strings. Title and category are not escaped, so they must
// not contain quotation marks or backslashes that would break the JSON.
std::string block_args(const std::string& date, const std::string& id, int start, int end,
                       const std::string& title = "일", const std::string& category = "work") {
  return R"({"date":")" + date + R"(","block":{"id":")" + id + R"(","startSlot":)" + std::to_string(start) +
         R"(,"endSlot":)" + std::to_string(end) + R"(,"title":")" + title + R"(","category":")" + category + R"("}})";
}

class TimeBlocks : public StoreTest {};

TEST_F(TimeBlocks, StartMustComeBeforeEnd) {
  // Equal slots, a reversed pair and a negative end are all refused by the one rule start < end.
  const std::pair<int, int> refused[] = {{10, 10}, {12, 10}, {0, -1}};
  for (const auto& [start, end] : refused) {
    EXPECT_EQ(err("save_time_block", block_args("2026-03-07", "b", start, end)),
              "시작 시간이 종료 시간보다 앞서야 합니다");
  }
  // A refused block leaves neither a row nor an indexed date.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM time_blocks"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM day_index"), "0");

  // The slots are stored as received, on or off the grid.
  EXPECT_EQ(ok("save_time_block", block_args("2026-03-07", "last", 45, 46)), "null");
  // This passes because -3 is less than 60. Slot limits, an empty title and an unfamiliar category
  // are not checked.
  EXPECT_EQ(ok("save_time_block", block_args("2026-03-07", "wide", -3, 60, "", "unknown")), "null");
  // "wide" was saved second but comes first, since -3 sorts before 45.
  EXPECT_EQ(ok("get_time_blocks", R"({"date":"2026-03-07"})"),
            R"([{"id":"wide","startSlot":-3,"endSlot":60,"title":"","category":"unknown"},)"
            R"({"id":"last","startSlot":45,"endSlot":46,"title":"일","category":"work"}])");
}

TEST_F(TimeBlocks, SaveIndexesTheDate) {
  ok("save_time_block", block_args("2026-03-09", "b", 0, 1));
  EXPECT_EQ(ok("get_dates_with_data"), R"(["2026-03-09"])");
}

TEST_F(TimeBlocks, ABlockWhoseDateCannotBeRecordedIsNotSaved) {
  ok("save_time_block", block_args("2026-03-07", "b", 2, 4));
  sql("DROP TABLE day_index");
  // Replacing "b" would move it to the next day. The failed index write undoes that, so the block
  // keeps its old date and slots 2 to 4.
  EXPECT_EQ(err("save_time_block", block_args("2026-03-08", "b", 6, 9)), "no such table: day_index");
  // A new id takes the insert path instead of the replacement, and must leave nothing behind
  // either.
  EXPECT_EQ(err("save_time_block", block_args("2026-03-08", "c", 6, 9)), "no such table: day_index");
  EXPECT_EQ(ok("get_time_blocks", R"({"date":"2026-03-07"})"),
            R"([{"id":"b","startSlot":2,"endSlot":4,"title":"일","category":"work"}])");
  EXPECT_EQ(ok("get_time_blocks", R"({"date":"2026-03-08"})"), "[]");
}

TEST_F(TimeBlocks, SavingAnIdAgainReplacesItAndMayMoveItToAnotherDate) {
  ok("save_time_block", block_args("2026-03-07", "b", 2, 4));
  ok("save_time_block", block_args("2026-03-07", "b", 6, 9, "수정"));
  EXPECT_EQ(ok("get_time_blocks", R"({"date":"2026-03-07"})"),
            R"([{"id":"b","startSlot":6,"endSlot":9,"title":"수정","category":"work"}])");

  ok("save_time_block", block_args("2026-03-08", "b", 6, 9, "수정"));
  EXPECT_EQ(ok("get_time_blocks", R"({"date":"2026-03-07"})"), "[]");
  EXPECT_EQ(ok("get_time_blocks", R"({"date":"2026-03-08"})"),
            R"([{"id":"b","startSlot":6,"endSlot":9,"title":"수정","category":"work"}])");
  // The first date has no blocks left after the move but remains listed.
  EXPECT_EQ(ok("get_dates_with_data"), R"(["2026-03-07","2026-03-08"])");
}

TEST_F(TimeBlocks, BlocksComeInStartSlotOrder) {
  // Saved in the order 30, 1, 10, so neither insertion order nor its reverse would give the
  // expected answer.
  ok("save_time_block", block_args("2026-03-07", "late", 30, 32));
  ok("save_time_block", block_args("2026-03-07", "early", 1, 3));
  ok("save_time_block", block_args("2026-03-07", "mid", 10, 11));
  const std::string blocks = ok("get_time_blocks", R"({"date":"2026-03-07"})");
  EXPECT_LT(blocks.find("early"), blocks.find("mid"));
  EXPECT_LT(blocks.find("mid"), blocks.find("late"));
}

TEST_F(TimeBlocks, DeleteAnswersNullAndLeavesTheDayIndex) {
  ok("save_time_block", block_args("2026-03-07", "b", 2, 4));
  EXPECT_EQ(ok("delete_time_block", R"({"id":"b"})"), "null");
  // Deleting an unknown id is not an error and gives the same answer as a real deletion.
  EXPECT_EQ(ok("delete_time_block", R"({"id":"nobody"})"), "null");
  EXPECT_EQ(ok("get_time_blocks", R"({"date":"2026-03-07"})"), "[]");
  EXPECT_EQ(ok("get_dates_with_data"), R"(["2026-03-07"])");
}

TEST_F(TimeBlocks, StoredSlotOutsideTheIntegerRangeFailsTheRead) {
  // The database column holds 9999999999, but the slot is read as a 32-bit integer with a maximum
  // of 2147483647. The end slot is the third column of the query, hence index 2.
  sql("INSERT INTO time_blocks (id, date, start_slot, end_slot) VALUES ('x', '2026-03-07', 0, 9999999999)");
  EXPECT_EQ(err("get_time_blocks", R"({"date":"2026-03-07"})"), "Integer 9999999999 out of range at index 2");
}

}  // namespace
}  // namespace quelmora::testing
