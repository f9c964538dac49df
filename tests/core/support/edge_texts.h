#pragma once
// Well-formed texts at the edges of JSON escaping: every character that needs an
// escape, at the start, in the middle and at the end of a text, long ASCII runs beside
// Korean and four-byte characters, and characters that look special but are not.

#include <string>
#include <vector>

namespace quelmora::testing {

inline std::vector<std::string> edge_texts() {
  std::string controls;
  for (char c = 1; c < 0x20; ++c) controls += c;
  return {
      "",
      "\"",
      "\\",
      "\"\\\"\\",
      controls,
      std::string("nul\0inside", 10),
      "\x7f delete stays raw",
      "한국어 텍스트",
      "ends with a line break\n",
      "\ttab first",
      "eight ascii bytes then 한글 then eight more ascii",
      "회의 \"준비\" \\ 자료\r\n- 항목",
      "\xF0\x9F\x98\x80 four-byte \xF0\x9F\x98\x80",
      "\xE2\x80\xA8 line separator \xE2\x80\xA9 paragraph separator",
      "\xEF\xBF\xBD replacement character kept as it is",
      "</script><b>&amp;</b>",
      std::string(1000, 'x') + "\x01" + std::string(1000, 'y'),
  };
}

}  // namespace quelmora::testing
