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

// The text with every ill-formed sequence replaced by U+FFFD: one replacement for each
// longest start of a sequence that cannot be completed, as Unicode recommends.
std::string lossy_utf8(std::string_view bytes);

}  // namespace quelmora
