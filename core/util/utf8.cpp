#include "util/utf8.h"

#include <cstdint>
#include <cstring>

namespace quelmora {

namespace {

// Length of the well-formed sequence starting at text[i], or 0 when it is ill-formed;
// `valid_prefix` receives how many bytes from i start a sequence that could still have
// been well-formed (0 for a byte that can never lead one).
std::size_t sequence_length(std::string_view text, std::size_t i, std::size_t& valid_prefix) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = b(i);
  valid_prefix = 1;
  if (lead < 0x80) return 1;
  std::size_t len;
  unsigned char lo = 0x80, hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    valid_prefix = 0;
    return 0;
  }
  for (std::size_t k = 1; k < len; ++k) {
    if (i + k >= text.size()) return 0;
    const unsigned char c = b(i + k);
    const unsigned char min = k == 1 ? lo : 0x80;
    const unsigned char max = k == 1 ? hi : 0xBF;
    if (c < min || c > max) return 0;
    valid_prefix = k + 1;
  }
  return len;
}

// Where the first byte at or after `i` that is not ASCII stands. Most stored texts are
// mostly ASCII (ids, dates, keys), so eight bytes are tested at a time.
std::size_t skip_ascii(std::string_view text, std::size_t i) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  while (i + 8 <= text.size()) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    if ((word & kHighBits) != 0) break;
    i += 8;
  }
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i;
}

}  // namespace

std::optional<Utf8Fault> find_utf8_fault(std::string_view text) {
  std::size_t i = 0;
  while ((i = skip_ascii(text, i)) < text.size()) {
    std::size_t prefix = 0;
    const std::size_t len = sequence_length(text, i, prefix);
    if (len == 0) {
      const bool truncated = i + prefix >= text.size() && prefix > 0;
      if (truncated) return Utf8Fault{i, "incomplete utf-8 byte sequence from index " + std::to_string(i)};
      const std::size_t bad = prefix == 0 ? 1 : prefix;
      return Utf8Fault{i, "invalid utf-8 sequence of " + std::to_string(bad) + " bytes from index " +
                              std::to_string(i)};
    }
    i += len;
  }
  return std::nullopt;
}

std::optional<CodePoint> decode_utf8_at(std::string_view text, std::size_t i) {
  std::size_t prefix = 0;
  const std::size_t len = sequence_length(text, i, prefix);
  if (len == 0) return std::nullopt;
  // The lead byte keeps 7, 5, 4 or 3 bits of the value; every following byte gives 6.
  static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t value = static_cast<unsigned char>(text[i]) & kLeadMask[len];
  for (std::size_t k = 1; k < len; ++k) value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return CodePoint{value, len};
}

std::string lossy_utf8(std::string_view bytes) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string text;
  text.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t prefix = 0;
    const std::size_t len = sequence_length(bytes, i, prefix);
    if (len > 0) {
      text.append(bytes.substr(i, len));
      i += len;
    } else {
      text += kReplacement;
      i += prefix == 0 ? 1 : prefix;
    }
  }
  return text;
}

}  // namespace quelmora
