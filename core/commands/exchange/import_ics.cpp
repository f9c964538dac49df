#include "commands/exchange/exchange_commands.h"
#include "commands/exchange/file_io.h"
#include "commands/exchange/ics_reader.h"

namespace quelmora {

namespace {
constexpr std::string_view kReadFailedPrefix = "파일을 읽을 수 없습니다: ";
}  // namespace

Result<std::vector<TimeBlock>> import_ics(const std::string& path, const std::string& date) {
  auto text = read_utf8_file(path, kMaxIcsBytes);
  if (!text) return Err{std::string(kReadFailedPrefix) + text.error()};
  return read_ics_blocks(*text, date);
}

}  // namespace quelmora
