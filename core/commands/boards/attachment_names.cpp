#include "commands/boards/attachment_names.h"

#include <vector>

namespace quelmora {

std::string source_file_name(std::string_view path) {
  // Empty and "." components carry no name ("a/b/" and "a/b/." both name b).
  std::string_view last;
  bool found = false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view component = path.substr(start, end - start);
    if (!component.empty() && component != ".") {
      last = component;
      found = true;
    }
    start = end + 1;
  }
  if (!found || last == "..") return {};
  return lossy_utf8(last);
}

std::string lossy_utf8(std::string_view bytes) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string text;
  text.reserve(bytes.size());
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
      text += static_cast<char>(lead);
      ++i;
      continue;
    }
    // The continuation count and the allowed range of the first continuation byte, which
    // shuts out overlong forms, surrogates and values past U+10FFFF.
    int need = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      need = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      need = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }
    std::size_t length = 1;
    bool complete = need > 0;
    for (int k = 0; k < need; ++k) {
      if (i + length >= bytes.size()) {
        complete = false;
        break;
      }
      const unsigned char next = byte(i + length);
      const unsigned char lo = k == 0 ? low : 0x80;
      const unsigned char hi = k == 0 ? high : 0xBF;
      if (next < lo || next > hi) {
        complete = false;
        break;
      }
      ++length;
    }
    // One replacement for the longest valid start of a sequence, as the standard asks.
    if (complete) {
      text.append(bytes.substr(i, length));
    } else {
      text += kReplacement;
    }
    i += length;
  }
  return text;
}

std::string stored_attachment_name(std::int64_t millis, std::string_view source_path) {
  return std::to_string(millis) + "_" + source_file_name(source_path);
}

bool is_plain_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

}  // namespace quelmora
