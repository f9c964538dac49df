#include <string_view>

#include "commands/boards/board_commands.h"
#include "commands/boards/board_rows.h"
#include "commands/boards/generate_id.h"

namespace quelmora {

namespace {

// Every card of the column, in query order. Keys compare byte for byte: a card whose
// column name is no key ("Backlog", "todo", "") stands in no list until it is moved.
std::vector<KanbanItem> items_in_column(const std::vector<KanbanItem>& cards, std::string_view key) {
  std::vector<KanbanItem> column;
  for (const auto& card : cards) {
    if (card.column_name == key) column.push_back(card);
  }
  return column;
}

}  // namespace

Result<KanbanBoard> get_kanban_items(AppState& state) {
  auto conn = state.db.lock();
  if (!conn) return Err{std::move(conn).error()};
  // One statement for the whole board; the columns are split in memory.
  auto rows = query_rows<KanbanItem>(
      **conn,
      "SELECT id, text, column_name, sort_order, description, attachments, created_at FROM kanban "
      "WHERE status = 'active' ORDER BY sort_order",
      kanban_item_from_row);
  if (!rows) return Err{db_error_text(std::move(rows).error())};

  KanbanBoard board;
  board.backlog = items_in_column(*rows, "backlog");
  board.ready = items_in_column(*rows, "ready");
  board.in_progress = items_in_column(*rows, "inProgress");
  board.review = items_in_column(*rows, "review");
  board.done = items_in_column(*rows, "done");
  return board;
}

Result<KanbanItem> add_kanban_item(AppState& state, const std::string& text, const std::string& column,
                                   const std::optional<std::string>& description) {
  auto conn = state.db.lock();
  if (!conn) return Err{std::move(conn).error()};
  Connection& db = **conn;

  KanbanItem item;
  item.id = generate_id();
  item.text = text;
  item.column_name = column;
  item.description = description.value_or(std::string());
  item.attachments = "[]";

  auto position = next_position(db, column);
  if (!position) return Err{db_error_text(std::move(position).error())};
  item.sort_order = *position;

  auto inserted = execute_with(
      db, "INSERT INTO kanban (id, text, column_name, sort_order, description) VALUES (?1, ?2, ?3, ?4, ?5)", item.id,
      item.text, item.column_name, std::int64_t{item.sort_order}, item.description);
  if (!inserted) return Err{db_error_text(std::move(inserted).error())};
  auto created_at = read_created_at(db, "SELECT created_at FROM kanban WHERE id = ?", item.id);
  if (!created_at) return Err{db_error_text(std::move(created_at).error())};
  item.created_at = std::move(created_at).value();
  return item;
}

Result<Unit> move_kanban_item(AppState& state, const std::string& id, const std::string& to_column) {
  auto conn = state.db.lock();
  if (!conn) return Err{std::move(conn).error()};
  Connection& db = **conn;
  // The card's own old position counts, so a move within its column puts it last.
  auto position = next_position(db, to_column);
  if (!position) return Err{db_error_text(std::move(position).error())};
  auto moved = execute_with(db, "UPDATE kanban SET column_name = ?, sort_order = ? WHERE id = ?", to_column,
                            std::int64_t{*position}, id);
  if (!moved) return Err{db_error_text(std::move(moved).error())};
  return success();
}

Result<Unit> update_kanban_item(AppState& state, const std::string& id, const std::string& text,
                                const std::string& description) {
  return run_update(state, "UPDATE kanban SET text = ?1, description = ?2 WHERE id = ?3", text, description, id);
}

Result<Unit> delete_kanban_item(AppState& state, const std::string& id) {
  // Column and position stay, so a restored card returns to its old place.
  return run_update(state, "UPDATE kanban SET status = 'deleted', deleted_at = datetime('now') WHERE id = ?", id);
}

Result<Unit> reorder_kanban_items(AppState& state, const std::string& column, const std::vector<std::string>& ids) {
  auto conn = state.db.lock();
  if (!conn) return Err{std::move(conn).error()};
  Connection& db = **conn;
  auto reordered = run_in_transaction(db, [&]() -> DbStatus {
    // Every entry takes its list position, even one that changes no row.
    std::int64_t position = 0;
    for (const auto& id : ids) {
      auto updated =
          execute_with(db, "UPDATE kanban SET sort_order = ? WHERE id = ? AND column_name = ?", position, id, column);
      if (!updated) return updated;
      ++position;
    }
    return success();
  });
  if (!reordered) return Err{db_error_text(std::move(reordered).error())};
  return success();
}

Result<Unit> update_kanban_attachments(AppState& state, const std::string& id, const std::string& attachments) {
  return run_update(state, "UPDATE kanban SET attachments = ?1 WHERE id = ?2", attachments, id);
}

}  // namespace quelmora
