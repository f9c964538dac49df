/*
 * Computes statistics for a range of dates with a few small queries per date on one connection.
 * The dates come first, in order, from day_index; for each one the priority counts, the minutes
 * per category and the block count are read and joined into one DayStats. A failure of the date
 * query, of the category query or in preparing the priority statement ends the whole call with an
 * error, while the other reads fall back to zero for that date.
 */
#include "commands/stats/stats_commands.h"
#include "store/queries.h"
#include "store/row_reader.h"
#include "store/with_connection.h"

namespace quelmora {

namespace {

constexpr std::string_view kDatesSql = "SELECT date FROM day_index WHERE date >= ? AND date <= ? ORDER BY date";
// A done priority counts only if it has text, so done cannot exceed with_text and the completion
// rate stays at or below 100.
constexpr std::string_view kPriorityCountsSql =
    "SELECT COUNT(*), COALESCE(SUM(CASE WHEN done = 1 AND text != '' THEN 1 ELSE 0 END), 0), "
    "COALESCE(SUM(CASE WHEN text != '' THEN 1 ELSE 0 END), 0) FROM priorities WHERE date = ?";
// Slots are half hours and the end slot is not included: a block from slot 10 to 13 adds 90
// minutes.
constexpr std::string_view kCategoryMinutesSql =
    "SELECT category, SUM((end_slot - start_slot) * 30) as minutes FROM time_blocks WHERE date = ? GROUP BY category";
constexpr std::string_view kBlockCountSql = "SELECT COUNT(*) FROM time_blocks WHERE date = ?";

struct PriorityCounts {
  std::int32_t total = 0;
  std::int32_t done = 0;
  std::int32_t with_text = 0;
};

// A date without priority rows sums to 0 in the query itself. A failure after preparing
// (a locked step, a count beyond 32 bits) reads as zero counts for that date rather than
// failing the whole range.
PriorityCounts read_priority_counts(Statement& stmt, const std::string& date) {
  if (!stmt.bind_all(date)) return {};
  auto has_row = stmt.step();
  if (!has_row || !*has_row) return {};
  auto total = stmt.int32(0);
  auto done = stmt.int32(1);
  auto with_text = stmt.int32(2);
  if (!total || !done || !with_text) return {};
  return {*total, *done, *with_text};
}

DbResult<CategoryMinutes> category_minutes_from_row(const Statement& row) {
  RowReader r(row);
  CategoryMinutes minutes{r.text(0), r.int32(1)};
  return r.finish(std::move(minutes));
}

// Gives 0 on every failure, even in preparing, where the priority statement would end the call.
std::int32_t read_block_count(Connection& db, const std::string& date) {
  auto stmt = db.prepare(kBlockCountSql);
  if (!stmt || !stmt->bind_all(date)) return 0;
  auto has_row = stmt->step();
  if (!has_row || !*has_row) return 0;
  auto count = stmt->int32(0);
  return count ? *count : 0;
}

// Priorities without text are left out of the divisor: 5 rows, 4 of them with text and 3 done,
// give 75. When none has text the rate is 0, which also avoids dividing by zero.
double completion_rate(const PriorityCounts& counts) {
  if (counts.with_text < 1) return 0;
  return static_cast<double>(counts.done) / static_cast<double>(counts.with_text) * 100;
}

}  // namespace

Result<std::vector<DayStats>> get_stats(AppState& state, const std::string& start_date, const std::string& end_date) {
  return with_connection(state, [&](Connection& db) -> DbResult<std::vector<DayStats>> {
    auto dates = query_rows<std::string>(
        db, kDatesSql, [](const Statement& row) { return row.text(0); }, start_date, end_date);
    if (!dates) return Err{std::move(dates).error()};

    std::vector<DayStats> stats;
    stats.reserve(dates->size());
    for (std::string& date : *dates) {
      PriorityCounts counts;
      {
        // The enclosing block ends this statement's life before the next queries run on the
        // connection.
        auto stmt = db.prepare(kPriorityCountsSql);
        if (!stmt) return Err{std::move(stmt).error()};
        counts = read_priority_counts(*stmt, date);
      }

      auto minutes = query_rows<CategoryMinutes>(db, kCategoryMinutesSql, category_minutes_from_row, date);
      if (!minutes) return Err{std::move(minutes).error()};

      const std::int32_t block_count = read_block_count(db, date);
      // `date` is moved from here, so every query that binds it has to come earlier.
      stats.push_back(DayStats{std::move(date), counts.total, counts.done, completion_rate(counts), block_count,
                               std::move(minutes).value()});
    }
    return stats;
  });
}

}  // namespace quelmora
