#pragma once
// Text lengths as a web page counts them: in UTF-16 code units, one for each character
// up to U+FFFF and two for each character beyond (most emoji). A text field's maxLength
// and a string's length count this way, so a limit stated in these units means the same
// number on both sides of the page's channel.

#include <cstddef>
#include <string_view>

namespace quelmora {

// True when `text` takes more than `max_units` UTF-16 code units. Counting stops as
// soon as the limit is passed, so a text of any size costs at most a few times the
// limit. A byte that starts no well-formed sequence counts as one unit, as the U+FFFD
// that stands for it would.
bool utf16_length_exceeds(std::string_view text, std::size_t max_units);

// The longest start of `text` that takes at most `max_units` UTF-16 code units and ends
// between two characters, never inside one.
std::string_view utf16_prefix(std::string_view text, std::size_t max_units);

}  // namespace quelmora
