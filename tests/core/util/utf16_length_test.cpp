#include "util/utf16_length.h"

#include <gtest/gtest.h>

#include <string>

namespace quelmora {
namespace {

struct LengthCase {
  const char* name;
  std::string text;
  std::size_t units;  // what a page's string length says
};

TEST(Utf16Length, CountsAsThePageCounts) {
  const LengthCase cases[] = {
      {"empty", "", 0},
      {"ascii", "abc", 3},
      {"two-byte letters", "é ß", 3},
      {"Korean syllables", "가나다", 3},
      {"emoji beyond the basic plane", "😀", 2},
      {"mixed", "a가😀é", 5},
      {"a byte that starts no character", "a\xff" "b", 3},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(utf16_length_exceeds(c.text, c.units)) << c.name;
    if (c.units > 0) {
      EXPECT_TRUE(utf16_length_exceeds(c.text, c.units - 1)) << c.name;
    }
  }
}

TEST(Utf16Length, APrefixEndsBetweenCharacters) {
  EXPECT_EQ(utf16_prefix("가나다", 2), "가나");
  EXPECT_EQ(utf16_prefix("가나다", 5), "가나다");
  // The emoji takes two units: with one unit left it stays out whole.
  EXPECT_EQ(utf16_prefix("가😀나", 2), "가");
  EXPECT_EQ(utf16_prefix("가😀나", 3), "가😀");
  EXPECT_EQ(utf16_prefix("abc", 0), "");
}

}  // namespace
}  // namespace quelmora
