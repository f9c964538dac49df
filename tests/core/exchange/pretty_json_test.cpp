/*
 * Pins the exact text the pretty writer produces: members sorted by key, two spaces of indent per
 * depth, escapes in strings, and empty containers kept on one line.
 */
#include <gtest/gtest.h>

#include "commands/exchange/pretty_json.h"

namespace quelmora {
namespace {

TEST(PrettyJson, MembersStandInByteOrderOfTheirKeys) {
  std::string out;
  // The key that starts with byte 0xC3 lies above the ASCII letters and comes last, while `B`
  // (0x42) comes before `a` (0x61).
  write_pretty_object(out, {{"b", true}, {"\xc3\xa9", 1}, {"a", std::string("x")}, {"B", false}, {"aa", -2}}, 0);
  EXPECT_EQ(out,
            "{\n"
            "  \"B\": false,\n"
            "  \"a\": \"x\",\n"
            "  \"aa\": -2,\n"
            "  \"b\": true,\n"
            "  \"\xc3\xa9\": 1\n"
            "}");
}

TEST(PrettyJson, ArraysIndentByTheirDepthAndEmptyOnesStayOnOneLine) {
  PrettyArray empty(1);
  EXPECT_EQ(empty.take(), "[]");

  PrettyArray rows(1);
  rows.add({{"z", 1}, {"y", std::string("\"\\\n\t\x01 한")}});
  rows.add({});
  std::string out;
  // Member values here are finished JSON text and go in as they are, so the depth given to
  // `PrettyArray` must match where the array lands: at depth 1 its rows sit at four spaces and its
  // closing bracket at two.
  write_pretty_object(out, std::vector<WrittenMember>{{"rows", rows.take()}, {"none", "[]"}}, 0);
  EXPECT_EQ(out,
            "{\n"
            "  \"none\": [],\n"
            "  \"rows\": [\n"
            "    {\n"
            "      \"y\": \"\\\"\\\\\\n\\t\\u0001 한\",\n"
            "      \"z\": 1\n"
            "    },\n"
            "    {}\n"
            "  ]\n"
            "}");
}

}  // namespace
}  // namespace quelmora
