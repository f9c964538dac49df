/*
 * Runs the priority commands against a real database and compares their JSON answers and error
 * texts word for word. A test writes rows with the save command, or with raw SQL when it needs
 * values that command would not store, then reads them back through the query commands. Beside the
 * rows it watches day_index, the table that get_dates_with_data answers from, because a save may
 * record its date there. The failure tests check that rows and index change together or not at
 * all.
 */
#include <gtest/gtest.h>

#include "support/test_store.h"

namespace quelmora::testing {
namespace {

// The same date is spelled out inside indexed() and in many of the literals below, so a change
// here has to be made there too.
constexpr const char* kDate = "2026-03-07";

class Priorities : public StoreTest {
 protected:
  // The rows are spliced in unescaped, so they must already be a valid JSON array. A successful
  // save answers "null".
  std::string save(const std::string& rows_json) {
    return ok("save_priorities", R"({"date":")" + std::string(kDate) + R"(","priorities":)" + rows_json + "}");
  }
  // The complete and the incomplete query take the same argument object, so one helper serves
  // both.
  std::string get(const char* command = "get_priorities") {
    return ok(command, R"({"date":")" + std::string(kDate) + R"("})");
  }
  // The count comes back as text, so it is compared with "0" or "1".
  std::string indexed() { return scalar("SELECT COUNT(*) FROM day_index WHERE date = '2026-03-07'"); }
};

TEST_F(Priorities, SaveRenumbersInListOrderAndGetAnswersInThatOrder) {
  // The incoming sort_order values 7, 3 and 9 are ignored in favour of the list positions 0, 1 and
  // 2. The third row uses the positional form (id, text, done, sort_order), which may be mixed
  // with objects in one list.
  EXPECT_EQ(save(R"([{"id":"c","text":"셋","done":false,"sort_order":7},)"
                 R"({"id":"a","text":"하나","done":true,"sort_order":3},)"
                 R"(["b","둘",false,9]])"),
            "null");
  EXPECT_EQ(get(), R"([{"id":"c","text":"셋","done":false,"sort_order":0},)"
                   R"({"id":"a","text":"하나","done":true,"sort_order":1},)"
                   R"({"id":"b","text":"둘","done":false,"sort_order":2}])");
  EXPECT_EQ(indexed(), "1");
}

TEST_F(Priorities, SaveReplacesTheDateAndLeavesOtherDatesAlone) {
  ok("save_priorities", R"({"date":"2026-03-08","priorities":[{"id":"other","text":"x","done":false}]})");
  save(R"([{"id":"a","text":"1","done":false},{"id":"b","text":"2","done":false}])");
  // The second list no longer names "a", so that row goes, and "b" moves from position 1 to 0.
  save(R"([{"id":"b","text":"2","done":true}])");
  EXPECT_EQ(get(), R"([{"id":"b","text":"2","done":true,"sort_order":0}])");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM priorities WHERE date = '2026-03-08'"), "1");
}

TEST_F(Priorities, DayIndexRule) {
  struct Case {
    const char* rows;
    bool with_block;
    const char* indexed;
  };
  // A list without text does not index the date unless a block exists on it. Three rows of ""
  // count as nothing, while a single space counts as text.
  const Case cases[] = {
      {"[]", false, "0"},
      {"[]", true, "1"},
      {R"([["a","",false],["b","",false],["c","",false]])", false, "0"},
      {R"([["a","",false],["b"," ",false]])", false, "1"},
      {R"([["a","",true]])", true, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    // The cases share one database. The entry and the block left by the second case would
    // otherwise turn the third case's expected "0" into "1".
    sql("DELETE FROM day_index; DELETE FROM time_blocks; DELETE FROM priorities;");
    // Inserted directly because save_time_block records the date itself, which would hide what the
    // priority save decides.
    if (c.with_block) sql("INSERT INTO time_blocks (id, date, start_slot, end_slot) VALUES ('t', '2026-03-07', 0, 1)");
    save(c.rows);
    EXPECT_EQ(indexed(), c.indexed);
  }
}

TEST_F(Priorities, EmptyListDeletesEveryRowButTheDateStaysIndexed) {
  save(R"([["a","x",false]])");
  // An empty list would not index a date by itself, so the entry found below comes from the first
  // save and is not withdrawn.
  save("[]");
  EXPECT_EQ(get(), "[]");
  EXPECT_EQ(ok("get_dates_with_data"), R"(["2026-03-07"])");
}

TEST_F(Priorities, DuplicateIdRollsBackAndKeepsEarlierRows) {
  save(R"([["keep","earlier",false]])");
  // The first "d" goes in and the second breaks the unique key. By then the date's old rows have
  // been replaced, so "keep" survives only through the rollback.
  EXPECT_EQ(err("save_priorities",
                R"({"date":"2026-03-07","priorities":[["d","one",false],["d","two",false]]})"),
            "UNIQUE constraint failed: priorities.id");
  EXPECT_EQ(get(), R"([{"id":"keep","text":"earlier","done":false,"sort_order":0}])");
  // The connection is usable again: no transaction was left open.
  EXPECT_EQ(save(R"([["n","new",false]])"), "null");
}

TEST_F(Priorities, IdStoredUnderAnotherDateFailsWithoutIndexingTheDate) {
  ok("save_priorities", R"({"date":"2026-03-01","priorities":[["shared","x",false]]})");
  // Ids are unique across the whole table, not per date. A save clears its own date only, so
  // "shared" under 2026-03-01 is still there to collide.
  EXPECT_EQ(err("save_priorities", R"({"date":"2026-03-07","priorities":[["shared","y",false]]})"),
            "UNIQUE constraint failed: priorities.id");
  EXPECT_EQ(indexed(), "0");
}

TEST_F(Priorities, FailingCommitKeepsEarlierRowsAndLeavesNoOpenTransaction) {
  save(R"([["keep","earlier",false]])");
  // A deferred foreign key is checked only at COMMIT, which then fails.
  sql("CREATE TABLE missing_parent (id TEXT PRIMARY KEY);"
      "CREATE TABLE audit (row TEXT REFERENCES missing_parent(id) DEFERRABLE INITIALLY DEFERRED);"
      "CREATE TRIGGER audit_insert AFTER INSERT ON priorities BEGIN INSERT INTO audit VALUES (NEW.id); END");
  // The trigger adds an audit row whose parent does not exist. The insert itself passes, and the
  // error appears when the transaction tries to commit.
  EXPECT_EQ(err("save_priorities", R"({"date":"2026-03-07","priorities":[["new","later",false]]})"),
            "FOREIGN KEY constraint failed");
  EXPECT_EQ(get(), R"([{"id":"keep","text":"earlier","done":false,"sort_order":0}])");
  // With the trigger gone nothing blocks the same save, provided the failed transaction was closed
  // and its audit row was undone with it.
  sql("DROP TRIGGER audit_insert");
  EXPECT_EQ(save(R"([["new","later",false]])"), "null");
  EXPECT_EQ(get(), R"([{"id":"new","text":"later","done":false,"sort_order":0}])");
}

TEST_F(Priorities, FailedBlockCheckCountsAsNoBlocksAndFailedIndexingKeepsTheEarlierRows) {
  // Without the blocks table the check fails silently: blank rows are saved, the date is not indexed.
  sql("ALTER TABLE time_blocks RENAME TO blocks_aside");
  // The text is blank on purpose: only then does the answer about blocks decide whether the date
  // is indexed.
  EXPECT_EQ(save(R"([["a","",false]])"), "null");
  EXPECT_EQ(indexed(), "0");
  sql("ALTER TABLE blocks_aside RENAME TO time_blocks");

  // The date is recorded with the rows or not at all: its failure undoes the save.
  sql("DROP TABLE day_index");
  // This row has text, so the save has to write to the dropped table. A blank row would not need
  // it.
  EXPECT_EQ(err("save_priorities", R"({"date":"2026-03-07","priorities":[["b","text",false]]})"),
            "no such table: day_index");
  EXPECT_EQ(get(), R"([{"id":"a","text":"","done":false,"sort_order":0}])");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM priorities WHERE id = 'b'"), "0");
}

TEST_F(Priorities, StoredValuesAreMappedStrictly) {
  // Any nonzero integer in done reads as true, here 2.
  sql("INSERT INTO priorities (id, date, sort_order, text, done) VALUES ('two', '2026-03-07', 0, 'x', 2)");
  EXPECT_EQ(get(), R"([{"id":"two","text":"x","done":true,"sort_order":0}])");

  // A text column keeps a blob as it is, and an integer column a fraction.
  sql("INSERT INTO priorities (id, date, sort_order, text, done) VALUES ('blob', '2026-03-07', 1, x'41', 0)");
  // Row "two" is still readable, yet one bad row fails the whole answer. The index is the column's
  // place in the query: text is 1, done 2 and sort_order 3.
  EXPECT_EQ(err("get_priorities", R"({"date":"2026-03-07"})"), "Invalid column type Blob at index: 1, name: text");
  sql("UPDATE priorities SET text = 'x', done = 1.5 WHERE id = 'blob'");
  EXPECT_EQ(err("get_priorities", R"({"date":"2026-03-07"})"), "Invalid column type Real at index: 2, name: done");

  // 4294967296 is 2^32. Cut down to 32 bits it would pass as 0, so the read has to check the
  // range.
  sql("DELETE FROM priorities WHERE id = 'blob';"
      "INSERT INTO priorities (id, date, sort_order, text, done) VALUES ('big', '2026-03-07', 4294967296, 'x', 0)");
  EXPECT_EQ(err("get_priorities", R"({"date":"2026-03-07"})"), "Integer 4294967296 out of range at index 3");

  // The cast gives the value the type text while keeping the byte ff, which never occurs in UTF-8.
  // It therefore passes the type check and fails at decoding.
  sql("DELETE FROM priorities WHERE id = 'big';"
      "INSERT INTO priorities (id, date, sort_order, text, done) VALUES ('bad', '2026-03-07', 1, CAST(x'ff' AS TEXT), 0)");
  EXPECT_EQ(err("get_priorities", R"({"date":"2026-03-07"})"),
            "Conversion error from type Text at index: 1, invalid utf-8 sequence of 1 bytes from index 0");
}

TEST_F(Priorities, IncompleteSkipsDoneAndEmptyRowsButKeepsBlanks) {
  EXPECT_EQ(get("get_incomplete_priorities"), "[]");
  save(R"([["a","done",true],["b","",false],["c"," ",false],["d","open",false]])");
  // The rows keep their stored positions 2 and 3; leaving out "a" and "b" does not renumber them.
  EXPECT_EQ(get("get_incomplete_priorities"), R"([{"id":"c","text":" ","done":false,"sort_order":2},)"
                                              R"({"id":"d","text":"open","done":false,"sort_order":3}])");
}

TEST_F(Priorities, DatesWithDataInCalendarOrder) {
  EXPECT_EQ(ok("get_dates_with_data"), "[]");
  for (const char* date : {"2026-03-10", "2025-12-31", "2026-03-02"}) {
    // Each id contains its date because ids may not repeat between dates.
    ok("save_priorities", std::string(R"({"date":")") + date + R"(","priorities":[["id)" + date + R"(","x",false]]})");
  }
  EXPECT_EQ(ok("get_dates_with_data"), R"(["2025-12-31","2026-03-02","2026-03-10"])");
}

}  // namespace
}  // namespace quelmora::testing
