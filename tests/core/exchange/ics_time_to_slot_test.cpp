#include <gtest/gtest.h>

#include "commands/exchange/ics_reader.h"

namespace quelmora {
namespace {

struct SlotCase {
  const char* value;
  std::optional<std::int32_t> slot;
};

TEST(IcsTimeToSlot, ReadsTheWrittenWallClockTimeOfTheDate) {
  const SlotCase cases[] = {
      // the grid starts at 04:00 and runs through 02:30 of the small hours
      {"20240307T040000", 0},
      {"20240307T043000", 1},
      {"20240307T090000", 10},
      {"20240307T093000", 11},
      {"20240307T235900", 39},
      {"20240307T000000", 40},
      {"20240307T010000", 42},
      {"20240307T023000", 45},
      // trailing Z's are dropped, one or several, and no zone conversion happens
      {"20240307T090000Z", 10},
      {"20240307T090000ZZZ", 10},
      // minutes split at 30 without a range check
      {"20240307T092900", 10},
      {"20240307T099900", 11},
      // signed two-character numbers
      {"20240307T+5-500", 2},
      {"20240307T-0+300", 40},
      // nothing past the minute is looked at, nor the ninth byte
      {"20240307X0900xx", 10},
      {"20240307T0900\xc3\xa9", 10},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ics_time_to_slot(c.value, "2024-03-07"), c.slot) << c.value;
  }
}

TEST(IcsTimeToSlot, GivesNothingForValuesOffTheGridOrMalformed) {
  const char* cases[] = {
      "20240307T030000",     // 03:00 has no slot
      "20240307T033000",
      "20240307T240000",     // beyond the table
      "20240307T-10000",     // a negative hour
      "20240308T090000",     // another date
      "20240307",            // a date alone (all-day event)
      "20240307T0900",       // too short
      "20240307T0900ZZZZ",   // too short once the Z's are gone
      "20240307T09000",      // 14 bytes
      "20240307T9x0000",     // not a number
      "20240307T 90000",     // a blank is no sign
      "20240307T++0000",
      "20240307T09+x00",     // a sign with no digit
      "2024\xc3\xa9" "07T090000",  // non-ASCII among the first 13 bytes
      "",
      "ZZZZZZZZZZZZZZZZ",
  };
  for (const char* value : cases) {
    EXPECT_EQ(ics_time_to_slot(value, "2024-03-07"), std::nullopt) << value;
  }
}

TEST(IcsTimeToSlot, ComparesTheDateAsWrittenText) {
  EXPECT_EQ(ics_time_to_slot("20240307T090000", "2024-3-7"), std::nullopt);
  EXPECT_EQ(ics_time_to_slot("20240307T090000", "2024/03/07"), std::nullopt);
  EXPECT_EQ(ics_time_to_slot("20240307T090000", ""), std::nullopt);
  EXPECT_EQ(ics_time_to_slot("abcdefghT090000", "abcd-ef-gh"), 10);
}

TEST(TrimUnicodeWhiteSpace, RemovesWhiteSpaceOfEveryKindAtBothEndsOnly) {
  EXPECT_EQ(trim_unicode_white_space(" \t\r\n\v\fEND:VEVENT\r"), "END:VEVENT");
  EXPECT_EQ(trim_unicode_white_space("\u3000\u00a0\u2003x y\u2028\u0085\u202f"), "x y");
  EXPECT_EQ(trim_unicode_white_space("\ufeffx"), "\ufeffx");  // a byte-order mark is not white space
  EXPECT_EQ(trim_unicode_white_space("\u200bx"), "\u200bx");  // nor is a zero-width space
  // the ends of the run of spaces U+2000 to U+200A
  EXPECT_EQ(trim_unicode_white_space("\u2000x\u200a"), "x");
  EXPECT_EQ(trim_unicode_white_space("\u200ax\u2000"), "x");
  EXPECT_EQ(trim_unicode_white_space("  "), "");
  EXPECT_EQ(trim_unicode_white_space("\x80 \xe3\x80"), "\x80 \xe3\x80");  // broken bytes stay put
  // overlong forms of a space are no characters at all, so nothing to trim
  EXPECT_EQ(trim_unicode_white_space("\xc0\xa0x\xe0\x80\xa0"), "\xc0\xa0x\xe0\x80\xa0");
}

}  // namespace
}  // namespace quelmora
