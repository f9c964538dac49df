/*
 * Loads, saves and deletes time blocks, each a range of slots on one date. A save checks the slot
 * order and the text lengths before it asks for a connection, then runs store_time_block in a
 * transaction, so the block and its date are written together. A direct caller of store_time_block
 * gets neither those checks nor a transaction from it. Deleting a block leaves its date in
 * day_index.
 */
#include "commands/day/day_commands.h"
#include "commands/text_limits.h"
#include "store/queries.h"
#include "store/row_reader.h"
#include "store/transaction.h"
#include "store/with_connection.h"

namespace quelmora {

namespace {

// Columns are read by position: id, start_slot, end_slot, title, category.
DbResult<TimeBlock> time_block_from_row(const Statement& row) {
  RowReader r(row);
  TimeBlock block{r.text(0), r.int32(1), r.int32(2), r.text(3), r.text(4)};
  return r.finish(std::move(block));
}

}  // namespace

Result<std::vector<TimeBlock>> get_time_blocks(AppState& state, const std::string& date) {
  return with_connection(state, [&](Connection& db) {
    return query_rows<TimeBlock>(
        db, "SELECT id, start_slot, end_slot, title, category FROM time_blocks WHERE date = ? ORDER BY start_slot",
        time_block_from_row, date);
  });
}

Result<Unit> save_time_block(AppState& state, const std::string& date, const TimeBlock& block) {
  // Equal slots are refused too: 18 to 18 fails, while 18 to 19 passes.
  if (block.start_slot >= block.end_slot) return Err{std::string(kSlotOrderText)};
  if (auto length = check_text_length(date, kDateLimit); !length) return Err{std::move(length).error()};
  if (auto length = check_text_length(block.id, kTimeBlockIdLimit); !length) return Err{std::move(length).error()};
  if (auto length = check_text_length(block.title, kTimeBlockTitleLimit); !length) {
    return Err{std::move(length).error()};
  }
  if (auto length = check_text_length(block.category, kCategoryLimit); !length) return Err{std::move(length).error()};

  return with_connection(state, [&](Connection& db) {
    return run_in_transaction(db, [&] { return store_time_block(db, date, block); });
  });
}

DbStatus store_time_block(Connection& db, const std::string& date, const TimeBlock& block) {
  // Ids are unique across dates: saving a known id under another date moves the block.
  auto replaced = execute_with(db,
                               "INSERT OR REPLACE INTO time_blocks (id, date, start_slot, end_slot, title, category) "
                               "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                               block.id, date, std::int64_t{block.start_slot}, std::int64_t{block.end_slot},
                               block.title, block.category);
  if (!replaced) return replaced;
  // IGNORE lets a second block on a recorded day succeed. When a block moves to another date, its
  // old date stays recorded.
  return execute_with(db, "INSERT OR IGNORE INTO day_index (date) VALUES (?)", date);
}

Result<Unit> delete_time_block(AppState& state, const std::string& id) {
  return with_connection(state,
                         [&](Connection& db) { return execute_with(db, "DELETE FROM time_blocks WHERE id = ?", id); });
}

}  // namespace quelmora
