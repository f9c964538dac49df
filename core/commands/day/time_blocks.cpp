#include "commands/day/day_commands.h"
#include "store/sqlite.h"
#include "store/transaction.h"

namespace quelmora {

namespace {

DbResult<TimeBlock> time_block_from_row(const Statement& row) {
  RowReader r(row);
  TimeBlock block{r.text(0), r.int32(1), r.int32(2), r.text(3), r.text(4)};
  return r.finish(std::move(block));
}

}  // namespace

Result<std::vector<TimeBlock>> get_time_blocks(AppState& state, const std::string& date) {
  auto conn = state.db.lock();
  if (!conn) return Err{std::move(conn).error()};
  auto rows = query_rows<TimeBlock>(
      **conn, "SELECT id, start_slot, end_slot, title, category FROM time_blocks WHERE date = ? ORDER BY start_slot",
      time_block_from_row, date);
  if (!rows) return Err{db_error_text(std::move(rows).error())};
  return std::move(rows).value();
}

Result<Unit> save_time_block(AppState& state, const std::string& date, const TimeBlock& block) {
  if (block.start_slot >= block.end_slot) return Err{std::string(kSlotOrderText)};

  auto conn = state.db.lock();
  if (!conn) return Err{std::move(conn).error()};
  Connection& db = **conn;
  // One transaction for the block and its date, so no stop in between leaves a block on
  // a day the calendar does not know.
  auto saved = run_in_transaction(db, [&]() -> DbStatus {
    // Ids are unique across dates: saving a known id under another date moves the block.
    auto replaced = execute_with(db,
                                 "INSERT OR REPLACE INTO time_blocks (id, date, start_slot, end_slot, title, category) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                                 block.id, date, std::int64_t{block.start_slot}, std::int64_t{block.end_slot},
                                 block.title, block.category);
    if (!replaced) return replaced;
    return execute_with(db, "INSERT OR IGNORE INTO day_index (date) VALUES (?)", date);
  });
  if (!saved) return Err{db_error_text(std::move(saved).error())};
  return success();
}

Result<Unit> delete_time_block(AppState& state, const std::string& id) {
  auto conn = state.db.lock();
  if (!conn) return Err{std::move(conn).error()};
  auto deleted = execute_with(**conn, "DELETE FROM time_blocks WHERE id = ?", id);
  if (!deleted) return Err{db_error_text(std::move(deleted).error())};
  return success();
}

}  // namespace quelmora
