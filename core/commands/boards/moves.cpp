// A move is not an update in place: the source row is deleted and a new row with a new
// id is inserted into the other board in one transaction. Only the text and the
// description travel; the new row starts undone, active and with an empty attachment
// list (the files themselves stay in the attachments folder).

#include "commands/boards/board_commands.h"
#include "commands/boards/board_rows.h"
#include "commands/boards/generate_id.h"
#include "commands/text_limits.h"

namespace quelmora {

Result<KanbanItem> brain_dump_to_kanban(AppState& state, const std::string& id,
                                        const std::optional<std::string>& target_column) {
  // Only the column is new text here; the moved title and description travel as stored.
  if (auto length = check_text_length(target_column, kColumnLimit); !length) return Err{std::move(length).error()};
  return with_connection(state, [&](Connection& db) -> DbResult<KanbanItem> {
    KanbanItem card;
    card.column_name = target_column.value_or("backlog");

    // The reads before BEGIN stay valid until the commit: the lock is held throughout.
    auto source = read_text_and_description(db, "SELECT text, description FROM brain_dump WHERE id = ?", id);
    if (!source) return Err{std::move(source).error()};
    auto position = next_position(db, card.column_name);
    if (!position) return Err{std::move(position).error()};

    card.id = generate_id();
    card.text = std::move(source->text);
    card.sort_order = *position;
    card.description = std::move(source->description);
    card.attachments = "[]";

    auto moved = run_in_transaction(db, [&]() -> DbStatus {
      if (auto deleted = execute_with(db, "DELETE FROM brain_dump WHERE id = ?", id); !deleted) return deleted;
      return execute_with(db,
                          "INSERT INTO kanban (id, text, column_name, sort_order, description) "
                          "VALUES (?1, ?2, ?3, ?4, ?5)",
                          card.id, card.text, card.column_name, std::int64_t{card.sort_order}, card.description);
    });
    if (!moved) return Err{std::move(moved).error()};

    auto created_at = read_created_at(db, "SELECT created_at FROM kanban WHERE id = ?", card.id);
    if (!created_at) return Err{std::move(created_at).error()};
    card.created_at = std::move(created_at).value();
    return card;
  });
}

Result<BrainDumpItem> kanban_to_brain_dump(AppState& state, const std::string& id) {
  return with_connection(state, [&](Connection& db) -> DbResult<BrainDumpItem> {
    auto source = read_text_and_description(db, "SELECT text, description FROM kanban WHERE id = ?", id);
    if (!source) return Err{std::move(source).error()};

    BrainDumpItem note;
    note.id = generate_id();
    note.text = std::move(source->text);
    note.description = std::move(source->description);
    note.attachments = "[]";

    auto moved = run_in_transaction(db, [&]() -> DbStatus {
      if (auto deleted = execute_with(db, "DELETE FROM kanban WHERE id = ?", id); !deleted) return deleted;
      return execute_with(db, "INSERT INTO brain_dump (id, text, done, description) VALUES (?1, ?2, 0, ?3)", note.id,
                          note.text, note.description);
    });
    if (!moved) return Err{std::move(moved).error()};

    auto created_at = read_created_at(db, "SELECT created_at FROM brain_dump WHERE id = ?", note.id);
    if (!created_at) return Err{std::move(created_at).error()};
    note.created_at = std::move(created_at).value();
    return note;
  });
}

}  // namespace quelmora
