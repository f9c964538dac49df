#include <array>
#include <string_view>

#include "commands/boards/board_commands.h"
#include "commands/boards/board_rows.h"
#include "commands/boards/description_limit.h"
#include "commands/boards/generate_id.h"
#include "commands/text_limits.h"
#include "records/json_writer.h"
#include "store/row_reader.h"

namespace quelmora {

namespace {

// One statement for the whole board. Each card is written into its column's text as it
// is read, so no record or list of cards is built on the way.
DbResult<JsonText> read_board(Connection& db) {
  auto stmt = db.prepare(
      "SELECT id, text, column_name, sort_order, description, attachments, created_at FROM kanban "
      "WHERE status = 'active' ORDER BY sort_order");
  if (!stmt) return Err{std::move(stmt).error()};
  std::array<std::string, kKanbanColumns.size()> columns;
  for (;;) {
    auto has_row = stmt->step();
    if (!has_row) return Err{std::move(has_row).error()};
    if (!*has_row) break;
    // Every card is read whole, even one that stands in no column, so an unreadable
    // card fails the board wherever it is.
    RowReader r(*stmt);
    const KanbanItemView card{r.text_view(0), r.text_view(1), r.text_view(2), r.int32(3),
                              r.text_view(4), r.text_view(5), r.text_view(6)};
    if (auto& failure = r.failure()) return Err{std::move(*failure)};
    // Keys compare byte for byte: a card whose column name is no key ("Backlog",
    // "todo", "") stands in no list until it is moved.
    for (std::size_t i = 0; i < kKanbanColumns.size(); ++i) {
      if (card.column_name != kKanbanColumns[i].key) continue;
      std::string& out = columns[i];
      out += out.empty() ? '[' : ',';
      write_json(out, card);
      break;
    }
  }

  std::size_t size = 2;
  for (std::size_t i = 0; i < columns.size(); ++i) size += kKanbanColumns[i].key.size() + columns[i].size() + 6;
  JsonText board;
  board.text.reserve(size);
  board.text += '{';
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) board.text += ',';
    write_json(board.text, kKanbanColumns[i].key);
    board.text += ':';
    board.text += columns[i].empty() ? std::string_view("[") : std::string_view(columns[i]);
    board.text += ']';
  }
  board.text += '}';
  return board;
}

}  // namespace

Result<JsonText> get_kanban_items(AppState& state) { return with_connection(state, read_board); }

Result<KanbanItem> add_kanban_item(AppState& state, const std::string& text, const std::string& column,
                                   const std::optional<std::string>& description) {
  if (auto length = check_text_length(text, kCardTitleLimit); !length) return Err{std::move(length).error()};
  if (auto length = check_text_length(column, kColumnLimit); !length) return Err{std::move(length).error()};
  if (auto size = check_description_size(description); !size) return Err{std::move(size).error()};
  return with_connection(state, [&](Connection& db) -> DbResult<KanbanItem> {
    KanbanItem item;
    item.id = generate_id();
    item.text = text;
    item.column_name = column;
    item.description = description.value_or(std::string());
    item.attachments = "[]";

    auto position = next_position(db, column);
    if (!position) return Err{std::move(position).error()};
    item.sort_order = *position;

    auto inserted = execute_with(
        db, "INSERT INTO kanban (id, text, column_name, sort_order, description) VALUES (?1, ?2, ?3, ?4, ?5)", item.id,
        item.text, item.column_name, std::int64_t{item.sort_order}, item.description);
    if (!inserted) return Err{std::move(inserted).error()};
    auto created_at = read_created_at(db, "SELECT created_at FROM kanban WHERE id = ?", item.id);
    if (!created_at) return Err{std::move(created_at).error()};
    item.created_at = std::move(created_at).value();
    return item;
  });
}

Result<Unit> move_kanban_item(AppState& state, const std::string& id, const std::string& to_column) {
  if (auto length = check_text_length(to_column, kColumnLimit); !length) return Err{std::move(length).error()};
  return with_connection(state, [&](Connection& db) -> DbStatus {
    // The card's own old position counts, so a move within its column puts it last.
    auto position = next_position(db, to_column);
    if (!position) return Err{std::move(position).error()};
    return execute_with(db, "UPDATE kanban SET column_name = ?, sort_order = ? WHERE id = ?", to_column,
                        std::int64_t{*position}, id);
  });
}

Result<Unit> update_kanban_item(AppState& state, const std::string& id, const std::string& text,
                                const std::string& description) {
  if (auto length = check_text_length(text, kCardTitleLimit); !length) return Err{std::move(length).error()};
  if (auto size = check_description_size(description); !size) return Err{std::move(size).error()};
  return run_update(state, "UPDATE kanban SET text = ?1, description = ?2 WHERE id = ?3", text, description, id);
}

Result<Unit> delete_kanban_item(AppState& state, const std::string& id) {
  // Column and position stay, so a restored card returns to its old place.
  return run_update(state, "UPDATE kanban SET status = 'deleted', deleted_at = datetime('now') WHERE id = ?", id);
}

Result<Unit> reorder_kanban_items(AppState& state, const std::string& column, const std::vector<std::string>& ids) {
  return with_connection(state, [&](Connection& db) {
    return run_in_transaction(db, [&]() -> DbStatus {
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
  });
}

Result<Unit> update_kanban_attachments(AppState& state, const std::string& id, const std::string& attachments) {
  if (auto length = check_text_length(attachments, kAttachmentListLimit); !length) {
    return Err{std::move(length).error()};
  }
  return run_update(state, "UPDATE kanban SET attachments = ?1 WHERE id = ?2", attachments, id);
}

}  // namespace quelmora
