#include <gtest/gtest.h>

#include "commands/boards/generate_id.h"
#include "platform/clock.h"

namespace quelmora {
namespace {

TEST(GenerateId, MillisecondsThenOneLcgStepInLowerCaseHex) {
  struct Case {
    std::uint64_t millis;
    const char* id;
  };
  const Case cases[] = {
      // The worked example: m = 18bcfe56800, r = da5d7839.
      {1700000000000, "18bcfe56800da5d7839"},
      // Seed 0: r is the increment alone, 12345 = 0x3039.
      {0, "03039"},
      // Seed 1: 1103515245 + 12345 = 0x41c67ea6, no leading zeros on either part.
      {1, "141c67ea6"},
      // Only the low 32 bits seed the step: 2^32 gives the same suffix as 0.
      {0x100000000ull, "1000000003039"},
      // The product wraps modulo 2^32: 0xffffffff * 1103515245 + 12345.
      {0xffffffffull, "ffffffffbe39e1cc"},
  };
  for (const auto& c : cases) EXPECT_EQ(id_for_millis(c.millis), c.id) << c.millis;
}

TEST(GenerateId, ReadsTheCoreClockAndRepeatsWithinOneMillisecond) {
  ScopedClock clock([] { return std::int64_t{1700000000000}; });
  EXPECT_EQ(generate_id(), "18bcfe56800da5d7839");
  EXPECT_EQ(generate_id(), generate_id());
}

TEST(GenerateId, AClockBefore1970CountsAsTheEpoch) {
  ScopedClock clock([] { return std::int64_t{-5}; });
  EXPECT_EQ(generate_id(), "03039");
}

}  // namespace
}  // namespace quelmora
