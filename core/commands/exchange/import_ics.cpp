#include "commands/day/day_commands.h"
#include "commands/exchange/exchange_commands.h"
#include "commands/exchange/file_io.h"
#include "commands/exchange/ics_reader.h"
#include "platform/stop_request.h"
#include "store/queries.h"
#include "store/transaction.h"
#include "store/with_connection.h"

namespace quelmora {

namespace {
constexpr std::string_view kReadFailedPrefix = "파일을 읽을 수 없습니다: ";
constexpr std::string_view kTooManyEventsPrefix = "일정이 너무 많아 가져올 수 없습니다: ";

// `total`: the blocks the day holds and the calendar's blocks on it, together.
std::string too_many_events(std::int64_t total) {
  return std::string(kTooManyEventsPrefix) + "가져오면 이 날짜의 일정이 " + std::to_string(total) +
         "개가 됩니다 (한 날짜에 " + std::to_string(kMaxImportedEventsPerDay) + "개까지)";
}
}  // namespace

Result<std::vector<TimeBlock>> import_ics(AppState& state, const std::string& path, const std::string& date) {
  if (stop_requested()) return Err{std::string(kStoppedText)};
  auto text = read_utf8_file(path, kMaxIcsBytes);
  if (!text) return Err{std::string(kReadFailedPrefix) + text.error()};
  std::vector<TimeBlock> blocks = read_ics_blocks(*text, date);
  if (blocks.empty()) return blocks;

  auto stored = with_connection(state, [&](Connection& db) -> Result<Unit> {
    // The bound is the day's, not the file's: imports one after the other must not pile
    // up a day too heavy to load. The calendar is refused whole, like every other failure:
    // part of it on the day would leave nothing to tell which part.
    auto held = query_rows<std::int64_t>(
        db, "SELECT COUNT(*) FROM time_blocks WHERE date = ?", [](const Statement& row) { return row.int64(0); },
        date);
    if (!held) return Err{db_error_text(std::move(held).error())};
    const std::int64_t total = held->front() + static_cast<std::int64_t>(blocks.size());
    if (total > static_cast<std::int64_t>(kMaxImportedEventsPerDay)) return Err{too_many_events(total)};

    // All of the calendar's blocks or none: an import cut short by a failure or by quitting
    // would otherwise leave part of a calendar on the day, with nothing to tell which part.
    auto done = run_in_transaction(db, [&]() -> DbStatus {
      for (const TimeBlock& block : blocks) {
        if (stop_requested()) return Err{DbError::stopped(kStoppedText)};
        if (auto written = store_time_block(db, date, block); !written) return written;
      }
      return success();
    });
    if (!done) return Err{db_error_text(std::move(done).error())};
    return success();
  });
  if (!stored) return Err{std::move(stored).error()};
  return blocks;
}

}  // namespace quelmora
