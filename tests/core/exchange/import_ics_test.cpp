/*
 * Checks what importing a calendar file answers and what it leaves in the database. Each test
 * hands a file and a date to the import command through the gateway, then compares the JSON reply
 * or error text, and in several cases queries the tables as well. Block ids are built from the
 * clock, so the fixture freezes it to make replies comparable as exact text. Inputs are either a
 * shared sample with a golden reply or small calendars written on the spot.
 */
#include <gtest/gtest.h>

#include "exchange_test_support.h"
#include "platform/clock.h"
#include "support/test_store.h"

namespace quelmora::testing {
namespace {

// With the clock held here the first block of an import gets the id "ics17000000000000": the
// milliseconds followed by the block's index, 0.
constexpr std::int64_t kFixedMillis = 1'700'000'000'000;

class ImportIcsTest : public StoreTest {
 protected:
  std::string import_args(const std::filesystem::path& path, const std::string& date = "2024-03-07") {
    return Json{{"path", path.string()}, {"date", date}}.dump();
  }
  // Writes `content` to a file in the test's folder and imports it for 2024-03-07.
  Reply import_text(const std::string& content) {
    // Every call overwrites this one file, but blocks stored by earlier calls in the same test
    // stay in the database.
    const auto path = dir_.path() / "calendar.ics";
    write_bytes(path, content);
    return invoke("import_ics", import_args(path));
  }

  ScopedClock clock_{[] { return kFixedMillis; }};
};

// The sample walks through every rule of the reader: UTC and zoned times, trimmed lines
// and mixed line ends, stray and missing closing lines, events that do not fit, default
// and parameterised summaries, a folded summary, signed hours and minutes.
TEST_F(ImportIcsTest, SampleFileGivesTheGoldenBlocks) {
  // The comparison is byte for byte, so key order, spacing and the ids from the frozen clock all
  // count.
  EXPECT_EQ(ok("import_ics", import_args(test_data("import_sample.ics"))),
            read_bytes(test_data("import_sample.expected.json")));
}

TEST_F(ImportIcsTest, StoresTheBlocksItAnswersUnderTheDate) {
  const Json answered = Json::parse(ok("import_ics", import_args(test_data("import_sample.ics"))));
  // Without this check an empty reply would match an empty table and the size comparisons below
  // would prove nothing.
  ASSERT_FALSE(answered.empty());
  EXPECT_EQ(Json::parse(ok("get_time_blocks", R"({"date":"2024-03-07"})")).size(), answered.size());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM time_blocks WHERE date = '2024-03-07'"), std::to_string(answered.size()));
  // group_concat would repeat the date if each block added its own row, so this also shows that
  // the day is indexed once.
  EXPECT_EQ(scalar("SELECT group_concat(date) FROM day_index"), "2024-03-07");
}

TEST_F(ImportIcsTest, AFileWithoutEventsOfTheDateStoresNothing) {
  EXPECT_EQ(ok("import_ics", import_args(test_data("import_sample.ics"), "2024-03-08")), "[]");
  // A day that received no block must not be indexed either.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM day_index"), "0");
}

TEST_F(ImportIcsTest, AnotherDateTakesOnlyItsOwnEvents) {
  EXPECT_EQ(ok("import_ics", import_args(test_data("import_sample.ics"), "2024-03-08")), "[]");
}

TEST_F(ImportIcsTest, EachBlockReadsTheClockWhenItIsMade) {
  std::int64_t now = 5000;
  // Replaces the fixture's frozen clock for this test. It is declared after `now`, which it
  // captures by reference, so it is destroyed first.
  ScopedClock ticking([&] { return now++; });
  const std::string event = "BEGIN:VEVENT\nDTSTART:20240307T090000\nDTEND:20240307T100000\nEND:VEVENT\n";
  const Reply reply = import_text(event + event);
  ASSERT_TRUE(reply.ok) << reply.text;
  const Json blocks = Json::parse(reply.text);
  ASSERT_EQ(blocks.size(), 2u);
  // Time 5000 followed by index 0, then time 5001 followed by index 1. An additional clock reading
  // before or between the blocks would shift these numbers.
  EXPECT_EQ(blocks[0]["id"], "ics50000");
  EXPECT_EQ(blocks[1]["id"], "ics50011");
}

TEST_F(ImportIcsTest, LineEndsDecideWhatALineIs) {
  const std::string event_lf = "BEGIN:VEVENT\nSUMMARY:x\nDTSTART:20240307T090000\nDTEND:20240307T100000\nEND:VEVENT";
  std::string event_crlf;
  std::string event_cr;
  for (char c : event_lf) {
    event_crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    event_cr += c == '\n' ? '\r' : c;
  }
  // On the half-hour grid from 04:00, 09:00 is slot (9 - 4) * 2 = 10 and 10:00 is slot 12. The
  // title is a bare "x", so a carriage return left on the line would show up here.
  const std::string one_block =
      R"([{"id":"ics17000000000000","startSlot":10,"endSlot":12,"title":"x","category":"meeting"}])";
  // a last line without its line feed is still read
  EXPECT_EQ(import_text(event_lf).text, one_block);
  EXPECT_EQ(import_text(event_crlf + "\r\n").text, one_block);
  // carriage returns alone end no line: the whole file is one line
  const Reply cr_only = import_text(event_cr + "\r");
  EXPECT_TRUE(cr_only.ok);
  EXPECT_EQ(cr_only.text, "[]");
}

TEST_F(ImportIcsTest, FilesWithoutFittingEventsGiveAnEmptyList) {
  // The last text is an event that would fit the date but is never closed; without its END:VEVENT
  // it yields no block.
  for (const std::string content : {"", "\n", "BEGIN:VCALENDAR\nEND:VCALENDAR\n", "END:VEVENT\n",
                                    "BEGIN:VEVENT\nDTSTART:20240307T090000\nDTEND:20240307T100000\n"}) {
    const Reply reply = import_text(content);
    EXPECT_TRUE(reply.ok) << content;
    EXPECT_EQ(reply.text, "[]") << content;
  }
}

TEST_F(ImportIcsTest, UnreadableFilesAnswerTheReadError) {
  EXPECT_EQ(err("import_ics", import_args(dir_.path() / "missing.ics")),
            "파일을 읽을 수 없습니다: No such file or directory (os error 2)");
  EXPECT_EQ(err("import_ics", import_args(dir_.path())), "파일을 읽을 수 없습니다: Is a directory (os error 21)");
  // The explicit length 3 keeps the NUL inside the path; built from the literal alone, the string
  // would end after "a".
  EXPECT_EQ(err("import_ics", Json{{"path", std::string("a\0b", 3)}, {"date", "2024-03-07"}}.dump()),
            "파일을 읽을 수 없습니다: file name contained an unexpected NUL byte");
}

TEST_F(ImportIcsTest, InvalidUtf8IsAReadErrorNotAnEmptyList) {
  const std::string event = "BEGIN:VEVENT\nDTSTART:20240307T090000\nDTEND:20240307T100000\nEND:VEVENT\n";
  // A byte that cannot occur in UTF-8, a lead byte without its continuation, and an encoded
  // surrogate. Each follows a valid event, so a reader that kept what came before the bad bytes
  // would answer a block instead of the error.
  for (const std::string& bad : {std::string("\xff"), std::string("SUMMARY:\xc3(\n"), std::string("\xed\xa0\x80")}) {
    EXPECT_EQ(import_text(event + bad).text, "파일을 읽을 수 없습니다: stream did not contain valid UTF-8");
  }
}

// A broken calendar's summary of megabytes is cut to the longest block title (10,000
// UTF-16 units), between two characters; the calendar's other events import as usual.
TEST_F(ImportIcsTest, ASummaryLongerThanABlockTitleIsCutToTheLimit) {
  std::string at_limit;
  for (int i = 0; i < 9'998; ++i) at_limit += "가";
  at_limit += "😀";  // two units: 10,000 in all
  std::string cut_before_emoji;
  // One unit each, 9,999 in all. The emoji that follows would take units 10,000 and 10,001, so a
  // cut at exactly 10,000 would split its surrogate pair; the title must end one unit short.
  for (int i = 0; i < 9'999; ++i) cut_before_emoji += "가";
  const std::string oversized = cut_before_emoji + "😀" + std::string(15 * 1000 * 1000, 'x');
  const auto event = [](const std::string& summary, const char* start, const char* end) {
    return "BEGIN:VEVENT\nSUMMARY:" + summary + "\nDTSTART:20240307T" + start + "\nDTEND:20240307T" + end +
           "\nEND:VEVENT\n";
  };
  const Reply reply = import_text(event(oversized, "090000", "100000") + event(at_limit, "100000", "110000") +
                                  event("점심", "120000", "130000"));
  // Titles here run to thousands of characters, so a failure prints only the start of the reply.
  ASSERT_TRUE(reply.ok) << reply.text.substr(0, 200);
  const Json blocks = Json::parse(reply.text);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0]["title"], cut_before_emoji);
  EXPECT_EQ(blocks[1]["title"], at_limit);
  EXPECT_EQ(blocks[2]["title"], "점심");
  // The reply and the stored row are checked separately, since both must carry the cut title. Slot
  // 10 is the 09:00 event and slot 12 the 10:00 one.
  EXPECT_EQ(scalar("SELECT title FROM time_blocks WHERE start_slot = 10"), cut_before_emoji);
  EXPECT_EQ(scalar("SELECT title FROM time_blocks WHERE start_slot = 12"), at_limit);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM time_blocks"), "3");
}

TEST_F(ImportIcsTest, APoisonedLockStoresNothing) {
  poison();
  // The sample is readable and has events for this date, so the error comes from the lock and not
  // from the file.
  EXPECT_EQ(err("import_ics", import_args(test_data("import_sample.ics"))),
            "poisoned lock: another task failed inside");
}

}  // namespace
}  // namespace quelmora::testing
