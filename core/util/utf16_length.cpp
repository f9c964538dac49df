/*
 * Measures and cuts UTF-8 text by UTF-16 code units, both through next_character(), so the two
 * functions count alike.
 */
#include "util/utf16_length.h"

#include "util/utf8.h"

namespace quelmora {

namespace {

struct Step {
  std::size_t bytes;
  std::size_t units;
};

Step next_character(std::string_view text, std::size_t i) {
  const auto cp = decode_utf8_at(text, i);
  // An ill-formed byte still advances by one, which keeps the loops below moving.
  if (!cp) return {1, 1};
  return {cp->length, cp->value > 0xFFFF ? std::size_t{2} : std::size_t{1}};
}

}  // namespace

bool utf16_length_exceeds(std::string_view text, std::size_t max_units) {
  // Every unit takes at least one byte.
  if (text.size() <= max_units) return false;
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const Step step = next_character(text, i);
    units += step.units;
    if (units > max_units) return true;
    i += step.bytes;
  }
  return false;
}

std::string_view utf16_prefix(std::string_view text, std::size_t max_units) {
  if (text.size() <= max_units) return text;
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const Step step = next_character(text, i);
    // For "a", an emoji and "b" with a limit of 2, the emoji would make 3 units, so only "a" is
    // kept.
    if (units + step.units > max_units) break;
    units += step.units;
    i += step.bytes;
  }
  return text.substr(0, i);
}

}  // namespace quelmora
