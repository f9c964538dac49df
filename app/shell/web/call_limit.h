#pragma once
// The largest call the page may send. The largest call the program takes is an edit of a
// note or card with its description at the core's limit (1 MiB of UTF-8) and a title at
// its own: written as JSON, a description of control characters grows sixfold ("\u0001"
// for each byte), some 6.3 million UTF-16 units in all. A call is counted in those units,
// as the page's strings and QString count them, so both sides refuse it before copying,
// converting or parsing a single character of it; what Qt's channel would otherwise carry
// and parse on the window's thread took minutes and gigabytes at 200 MB.

#include <cstdint>

namespace quelmora::shell {

// Command name and argument text together, in UTF-16 code units.
inline constexpr std::int64_t kMaxCallChars = 8'000'000;
inline constexpr char kCallTooLargeText[] = "보내는 내용이 너무 큽니다: 한 번에 800만 자까지 보낼 수 있습니다";

inline bool call_fits(std::int64_t command_chars, std::int64_t args_chars) {
  return command_chars >= 0 && args_chars >= 0 && command_chars <= kMaxCallChars &&
         args_chars <= kMaxCallChars - command_chars;
}

}  // namespace quelmora::shell
