// Arbitrary bytes through the ICS reader for an arbitrary date. The first byte gives the
// length of the date text that follows it; the rest is the file's content.
//
// Beyond "no crash, no hang, no leak", every block the reader makes must be one the
// day grid can hold.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "commands/exchange/ics_reader.h"
#include "util/utf8.h"

namespace {

void check_blocks(const std::vector<quelmora::TimeBlock>& blocks) {
  for (const auto& block : blocks) {
    if (block.start_slot < 0 || block.end_slot > 45 || block.start_slot >= block.end_slot) __builtin_trap();
    if (block.category != "meeting" || !block.id.starts_with("ics")) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t date_length = std::min<std::size_t>(static_cast<std::uint8_t>(input[0]) % 16, size - 1);
  const std::string_view date = input.substr(1, date_length);
  const std::string_view text = input.substr(1 + date_length);

  // The command refuses text that is not UTF-8; the reader must stay safe on it anyway.
  const bool valid = !quelmora::find_utf8_fault(text).has_value();
  const auto blocks = quelmora::read_ics_blocks(text, date);
  if (valid) check_blocks(blocks);
  quelmora::ics_time_to_slot(text, date);
  quelmora::trim_unicode_white_space(text);
  return 0;
}
