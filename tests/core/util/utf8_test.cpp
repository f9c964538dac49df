/*
 * Runs one table of byte strings through find_utf8_fault and lossy_utf8, so both are held to the
 * same view of where a malformed sequence begins and ends.
 */
#include <gtest/gtest.h>

#include "util/utf8.h"

namespace quelmora {
namespace {

struct Case {
  std::string bytes;
  std::string fault;  // empty when well-formed
  std::string lossy;
};

TEST(Utf8, FaultsAndLossyReplacement) {
  // U+FFFD in UTF-8, written once per rejected sequence. E2 82 is a valid start cut short and
  // gives one; in E0 80 AF the 80 may not follow E0, so the three bytes fail separately and give
  // three.
  const std::string r = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"plain 한글 \xF0\x9F\x98\x80", "", "plain 한글 \xF0\x9F\x98\x80"},
      {"a\xFF" "b", "invalid utf-8 sequence of 1 bytes from index 1", "a" + r + "b"},
      {"\xC0\xAF", "invalid utf-8 sequence of 1 bytes from index 0", r + r},         // overlong
      {"\xE0\x80\xAF", "invalid utf-8 sequence of 1 bytes from index 0", r + r + r},          // overlong
      {"\xF0\x80\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0", r + r + r + r},  // overlong
      {"ascii run 12345678\xE0\x80\xAF", "invalid utf-8 sequence of 1 bytes from index 18",
       "ascii run 12345678" + r + r + r},
      {"\xED\xA0\x80", "invalid utf-8 sequence of 1 bytes from index 0", r + r + r},  // surrogate
      {"\xE2\x82x", "invalid utf-8 sequence of 2 bytes from index 0", r + "x"},
      {"ab\xE2\x82", "incomplete utf-8 byte sequence from index 2", "ab" + r},
      {"\xF4\x90\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0", r + r + r + r},  // past U+10FFFF
  };
  for (const auto& c : cases) {
    // A missing fault compares as the empty string, matching the rows marked well-formed.
    const auto fault = find_utf8_fault(c.bytes);
    EXPECT_EQ(fault ? fault->description : "", c.fault) << c.lossy;
    EXPECT_EQ(lossy_utf8(c.bytes), c.lossy) << c.fault;
  }
}

}  // namespace
}  // namespace quelmora
