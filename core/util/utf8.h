#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quelmora {

// Where the first ill-formed UTF-8 sequence starts, with a description of it;
// nothing when the whole text is well-formed.
struct Utf8Fault {
  std::size_t index;
  std::string description;
};
std::optional<Utf8Fault> find_utf8_fault(std::string_view text);

// One character of a UTF-8 text and how many bytes its sequence takes.
struct CodePoint {
  char32_t value;
  std::size_t length;
};
// The character whose sequence starts at text[i]; nothing when no well-formed sequence
// starts there (a continuation byte, an overlong form, a surrogate, a cut-off end).
std::optional<CodePoint> decode_utf8_at(std::string_view text, std::size_t i);

inline bool is_utf8_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The text with every ill-formed sequence replaced by U+FFFD: one replacement for each
// longest start of a sequence that cannot be completed, as Unicode recommends.
std::string lossy_utf8(std::string_view bytes);

}  // namespace quelmora
