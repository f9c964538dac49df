#pragma once
// Reads shared by the board commands: how a row becomes a record, a column's next
// position and the read-back of a new row's creation time.

#include <cstdint>
#include <string>
#include <string_view>

#include "records/records.h"
#include "store/app_state.h"
#include "store/queries.h"
#include "store/transaction.h"
#include "store/with_connection.h"

namespace quelmora {

// Columns: id, text, done, description, attachments, created_at.
DbResult<BrainDumpItem> brain_dump_item_from_row(const Statement& row);
// Columns: id, text, column_name, sort_order, description, attachments, created_at.
DbResult<KanbanItem> kanban_item_from_row(const Statement& row);
// Columns: id, text, description, source, status, deleted_at, created_at.
DbResult<ArchivedItem> archived_item_from_row(const Statement& row);

// One past the largest sort_order of the column over every row, archived and trashed
// included; 0 for a column without rows.
DbResult<std::int32_t> next_position(Connection& db, const std::string& column);

// The first row's created_at of a "SELECT created_at ... WHERE id = ?" statement.
DbResult<std::string> read_created_at(Connection& db, std::string_view sql, const std::string& id);

// The text of a two-field source read ("SELECT text, description ... WHERE id = ?").
struct TextAndDescription {
  std::string text;
  std::string description;
};
DbResult<TextAndDescription> read_text_and_description(Connection& db, std::string_view sql, const std::string& id);

// One statement under the lock for the updating commands, which answer null whether or
// not a row has the id.
template <class... Args>
Result<Unit> run_update(AppState& state, std::string_view sql, const Args&... args) {
  return with_connection(state, [&](Connection& db) { return execute_with(db, sql, args...); });
}

}  // namespace quelmora
