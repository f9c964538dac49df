/*
 * Loads and saves the priorities of one date as a whole list. Both reads share one row function
 * and differ only in their SQL. A save checks the text lengths before it asks for a connection,
 * then replaces the date's rows and, where the day has something to show, records the date in
 * day_index, all in one transaction.
 */
#include "commands/day/day_commands.h"
#include "commands/text_limits.h"
#include "store/queries.h"
#include "store/row_reader.h"
#include "store/transaction.h"
#include "store/with_connection.h"

namespace quelmora {

namespace {

// Columns are read by position, so a query used with this must select id, text, done, sort_order
// in that order. Any nonzero done counts as true.
DbResult<Priority> priority_from_row(const Statement& row) {
  RowReader r(row);
  Priority p{r.text(0), r.text(1), r.int32(2) != 0, r.int32(3)};
  return r.finish(std::move(p));
}

Result<std::vector<Priority>> read_priorities(AppState& state, const char* sql, const std::string& date) {
  return with_connection(state, [&](Connection& db) { return query_rows<Priority>(db, sql, priority_from_row, date); });
}

// Deleting first drops the items missing from the new list and frees the ids of those that stay.
// The list position decides the order, not the item's own sort_order: three items get 0, 1 and 2.
// Needs the caller's transaction, or a failed insert would leave the day half saved.
DbStatus replace_rows(Connection& conn, const std::string& date, const std::vector<Priority>& priorities) {
  if (auto deleted = execute_with(conn, "DELETE FROM priorities WHERE date = ?", date); !deleted) return deleted;
  std::int64_t position = 0;
  for (const auto& p : priorities) {
    auto inserted =
        execute_with(conn, "INSERT INTO priorities (id, date, sort_order, text, done) VALUES (?1, ?2, ?3, ?4, ?5)",
                     p.id, date, position, p.text, std::int64_t{p.done ? 1 : 0});
    if (!inserted) return inserted;
    ++position;
  }
  return success();
}

// Checked whatever the text says; a failed check only means "no blocks".
bool has_blocks(Connection& db, const std::string& date) {
  auto stmt = db.prepare("SELECT COUNT(*) > 0 FROM time_blocks WHERE date = ?");
  if (!stmt || !stmt->bind_all(date)) return false;
  auto row = stmt->step();
  if (!row || !*row) return false;
  auto value = stmt->int64(0);
  return value && *value != 0;
}

}  // namespace

Result<std::vector<Priority>> get_priorities(AppState& state, const std::string& date) {
  return read_priorities(state, "SELECT id, text, done, sort_order FROM priorities WHERE date = ? ORDER BY sort_order",
                         date);
}

Result<std::vector<Priority>> get_incomplete_priorities(AppState& state, const std::string& date) {
  return read_priorities(state,
                         "SELECT id, text, done, sort_order FROM priorities WHERE date = ? AND done = 0 AND text != '' "
                         "ORDER BY sort_order",
                         date);
}

Result<Unit> save_priorities(AppState& state, const std::string& date, const std::vector<Priority>& priorities) {
  if (auto length = check_text_length(date, kDateLimit); !length) return Err{std::move(length).error()};
  for (const auto& p : priorities) {
    if (auto length = check_text_length(p.id, kPriorityIdLimit); !length) return Err{std::move(length).error()};
    if (auto length = check_text_length(p.text, kPriorityTextLimit); !length) return Err{std::move(length).error()};
  }
  bool has_text = false;
  for (const auto& p : priorities) has_text = has_text || !p.text.empty();

  return with_connection(state, [&](Connection& db) {
    // The date is recorded in the same transaction as the rows: a stop between two commits
    // would leave a day with rows that the calendar and the statistics never show.
    return run_in_transaction(db, [&]() -> DbStatus {
      if (auto replaced = replace_rows(db, date, priorities); !replaced) return replaced;
      // A list of empty texts on a day without blocks records no date, though its rows are stored.
      // A date recorded earlier stays.
      if (!has_text && !has_blocks(db, date)) return success();
      return execute_with(db, "INSERT OR IGNORE INTO day_index (date) VALUES (?)", date);
    });
  });
}

}  // namespace quelmora
