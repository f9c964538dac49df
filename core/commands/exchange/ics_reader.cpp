#include "commands/exchange/ics_reader.h"

#include <string>

#include "commands/text_limits.h"
#include "platform/clock.h"
#include "util/utf16_length.h"
#include "util/utf8.h"

namespace quelmora {

namespace {

constexpr std::string_view kDefaultTitle = "회의";
constexpr std::string_view kImportCategory = "meeting";

// Unicode's White_Space property, the whole table.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

struct EventState {
  bool in_event = false;
  std::string summary;
  std::string start;
  std::string end;
};

// Everything after the first colon, or nothing when the line has none.
std::optional<std::string_view> after_first_colon(std::string_view line) {
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  return line.substr(colon + 1);
}

}  // namespace

std::string_view trim_unicode_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const auto cp = decode_utf8_at(text, begin);
    if (!cp || !is_white_space(cp->value)) break;
    begin += cp->length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t lead = end - 1;
    while (lead > begin && end - lead < 4 && is_utf8_continuation(static_cast<unsigned char>(text[lead]))) --lead;
    const auto cp = decode_utf8_at(text, lead);
    if (!cp || lead + cp->length != end || !is_white_space(cp->value)) break;
    end = lead;
  }
  return text.substr(begin, end - begin);
}

std::vector<TimeBlock> read_ics_blocks(std::string_view text, std::string_view date) {
  std::vector<TimeBlock> blocks;
  EventState event;

  const auto handle_line = [&](std::string_view line) {
    line = trim_unicode_white_space(line);
    if (line == "END:VEVENT") {
      // A closing line outside any event is ignored: it would otherwise repeat the
      // previous event's block from the values still held.
      if (!event.in_event) return;
      event.in_event = false;
      const auto start = ics_time_to_slot(event.start, date);
      const auto end = ics_time_to_slot(event.end, date);
      if (!start || !end || *end <= *start) return;
      std::string id = "ics" + std::to_string(now_millis()) + std::to_string(blocks.size());
      std::string title = event.summary.empty() ? std::string(kDefaultTitle) : event.summary;
      blocks.push_back(TimeBlock{std::move(id), *start, *end, std::move(title), std::string(kImportCategory)});
    } else if (line == "BEGIN:VEVENT") {
      event.in_event = true;
      event.summary.clear();
      event.start.clear();
      event.end.clear();
    } else if (!event.in_event) {
      return;
    } else if (line.starts_with("SUMMARY:")) {
      // A summary longer than a block title may be is cut to the limit rather than
      // refused: the import stores all of a calendar's blocks or none, and one broken
      // event should neither keep the others out nor store a title of megabytes.
      event.summary = utf16_prefix(line.substr(8), kTimeBlockTitleLimit.max_length);
    } else if (line.starts_with("DTSTART")) {
      if (const auto value = after_first_colon(line)) event.start = *value;
    } else if (line.starts_with("DTEND")) {
      if (const auto value = after_first_colon(line)) event.end = *value;
    }
  };

  // Lines end at a line feed, taking a carriage return just before it along; a final
  // line feed does not open an empty last line, and a lone carriage return ends nothing.
  std::size_t start = 0;
  while (start < text.size()) {
    const auto feed = text.find('\n', start);
    std::string_view line =
        feed == std::string_view::npos ? text.substr(start) : text.substr(start, feed - start);
    if (feed != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    handle_line(line);
    if (feed == std::string_view::npos) break;
    start = feed + 1;
  }
  return blocks;
}

}  // namespace quelmora
