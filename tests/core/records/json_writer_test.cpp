/*
 * Pins the JSON text that `to_json` gives for strings, records, lists and the empty result. The
 * comparisons are mostly on whole texts, because key order, escapes and the absence of spaces are
 * part of what must not change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "records/json_writer.h"

namespace quelmora {
namespace {

TEST(JsonWriter, TextEscapes) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"\x1b", R"("\u001b")"},
      {"\x7f", "\"\x7f\""},
      {"회의 / <b>", "\"회의 / <b>\""},
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
  };
  for (const auto& c : cases) EXPECT_EQ(to_json(c.in), c.out) << c.in;
}

TEST(JsonWriter, RecordsKeepTheirKeyOrder) {
  EXPECT_EQ(to_json(Priority{"p1", "첫 줄\n", true, -3}),
            R"({"id":"p1","text":"첫 줄\n","done":true,"sort_order":-3})");
  EXPECT_EQ(to_json(TimeBlock{"b", 10, 46, "회의", "meeting"}),
            R"({"id":"b","startSlot":10,"endSlot":46,"title":"회의","category":"meeting"})");
  // `attachments` holds JSON text inside a string, so it is escaped once more and goes out as a
  // string, not as an array.
  EXPECT_EQ(to_json(BrainDumpItem{"n", "note", false, "# d", R"(["1_a.txt"])", "2026-03-07 01:02:03"}),
            R"({"id":"n","text":"note","done":false,"description":"# d","attachments":"[\"1_a.txt\"]",)"
            R"("createdAt":"2026-03-07 01:02:03"})");
  EXPECT_EQ(to_json(KanbanItem{"k", "card", "inProgress", 2147483647, "", "[]", "t"}),
            R"({"id":"k","text":"card","columnName":"inProgress","sortOrder":2147483647,"description":"",)"
            R"("attachments":"[]","createdAt":"t"})");
  // Without a deletion time the key is still written, with null as its value.
  EXPECT_EQ(to_json(ArchivedItem{"a", "x", "", "kanban", "archived", std::nullopt, "t"}),
            R"({"id":"a","text":"x","description":"","source":"kanban","status":"archived","deletedAt":null,)"
            R"("createdAt":"t"})");
  EXPECT_EQ(to_json(ArchivedItem{"a", "x", "", "brain_dump", "deleted", "2026-01-01 00:00:00", "t"}),
            R"({"id":"a","text":"x","description":"","source":"brain_dump","status":"deleted",)"
            R"("deletedAt":"2026-01-01 00:00:00","createdAt":"t"})");
  EXPECT_EQ(to_json(KanbanBoard{}), R"({"backlog":[],"ready":[],"inProgress":[],"review":[],"done":[]})");
  EXPECT_EQ(to_json(DayStats{"2026-03-07", 3, 1, 100.0 / 3.0, 2, {{"work", 90}, {"etc", -30}}}),
            R"({"date":"2026-03-07","totalPriorities":3,"donePriorities":1,"completionRate":33.333333333333336,)"
            R"("timeBlocksCount":2,"categoryMinutes":[{"category":"work","minutes":90},)"
            R"({"category":"etc","minutes":-30}]})");
}

TEST(JsonWriter, RateIsShortestRoundTripAndNullWhenNotFinite) {
  const double rates[] = {0.0, 50.0, 100.0, 66.66666666666667, 12.5, 1e-7};
  for (double rate : rates) {
    std::string text = to_json(DayStats{"d", 0, 0, rate, 0, {}});
    // `"completionRate":` is 17 characters long, so `start` is the first character of the number.
    // Another field follows it, so the next comma marks the end.
    const auto start = text.find("\"completionRate\":") + 17;
    const auto end = text.find(',', start);
    // Exact equality is intended: the text must read back as the identical double, and a tolerance
    // would hide lost digits.
    EXPECT_EQ(std::stod(text.substr(start, end - start)), rate) << text;
  }
  // JSON has no notation for NaN or the infinities, so null stands in and the text stays
  // parseable.
  for (double rate : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    EXPECT_NE(to_json(DayStats{"d", 0, 0, rate, 0, {}}).find(R"("completionRate":null,)"), std::string::npos);
  }
}

TEST(JsonWriter, ListsAndPlainValues) {
  EXPECT_EQ(to_json(std::vector<Priority>{}), "[]");
  EXPECT_EQ(to_json(std::vector<std::string>{"2026-03-07", "2026-03-08"}), R"(["2026-03-07","2026-03-08"])");
  // `Unit` carries no value and is written as `null`, so the text is still valid JSON, which an
  // empty one would not be.
  EXPECT_EQ(to_json(Unit{}), "null");
  EXPECT_EQ(to_json(std::string("1700000000000_a b.txt")), R"("1700000000000_a b.txt")");
}

}  // namespace
}  // namespace quelmora
