/*
 * Lists, adds and changes notes in the brain_dump table. Commands that take text check its size
 * first, so an oversized text is refused before the connection is taken. The changes are single
 * statements sent through run_update, while adding a note needs an insert and a read-back under
 * one hold of the connection.
 */
#include "commands/boards/board_commands.h"
#include "commands/boards/board_rows.h"
#include "commands/boards/description_limit.h"
#include "commands/boards/generate_id.h"
#include "commands/text_limits.h"

namespace quelmora {

Result<std::vector<BrainDumpItem>> get_brain_dump_items(AppState& state) {
  return with_connection(state, [](Connection& db) {
    return query_rows<BrainDumpItem>(
        db,
        "SELECT id, text, done, description, attachments, created_at FROM brain_dump WHERE status = 'active' "
        "ORDER BY created_at",
        brain_dump_item_from_row);
  });
}

Result<BrainDumpItem> add_brain_dump_item(AppState& state, const std::string& text,
                                          const std::optional<std::string>& description) {
  if (auto length = check_text_length(text, kNoteTitleLimit); !length) return Err{std::move(length).error()};
  if (auto size = check_description_size(description); !size) return Err{std::move(size).error()};
  return with_connection(state, [&](Connection& db) -> DbResult<BrainDumpItem> {
    BrainDumpItem item;
    item.id = generate_id();
    item.text = text;
    item.description = description.value_or(std::string());
    // The INSERT does not name attachments, so the row gets the column's default; this value has
    // to match it for the reply to equal the stored row.
    item.attachments = "[]";

    auto inserted = execute_with(db, "INSERT INTO brain_dump (id, text, done, description) VALUES (?1, ?2, 0, ?3)",
                                 item.id, item.text, item.description);
    if (!inserted) return Err{std::move(inserted).error()};
    // The insert leaves created_at to the database, so it is read back to give the reply the
    // stored value instead of a second clock reading.
    auto created_at = read_created_at(db, "SELECT created_at FROM brain_dump WHERE id = ?", item.id);
    if (!created_at) return Err{std::move(created_at).error()};
    item.created_at = std::move(created_at).value();
    return item;
  });
}

Result<Unit> toggle_brain_dump_item(AppState& state, const std::string& id) {
  // Done 0 becomes 1, and other values, NULL included, become 0. Flipping inside the statement
  // needs no earlier read.
  return run_update(state, "UPDATE brain_dump SET done = CASE WHEN done = 0 THEN 1 ELSE 0 END WHERE id = ?", id);
}

Result<Unit> delete_brain_dump_item(AppState& state, const std::string& id) {
  // The time is UTC, as in the purge that compares it with datetime('now', '-30 days'). Deleting a
  // trashed note again restarts its 30 days.
  return run_update(state, "UPDATE brain_dump SET status = 'deleted', deleted_at = datetime('now') WHERE id = ?", id);
}

Result<Unit> update_brain_dump_item(AppState& state, const std::string& id, const std::string& text,
                                    const std::string& description) {
  if (auto length = check_text_length(text, kNoteTitleLimit); !length) return Err{std::move(length).error()};
  if (auto size = check_description_size(description); !size) return Err{std::move(size).error()};
  // The id is bound last, as ?3; the arguments must follow the placeholder numbers.
  return run_update(state, "UPDATE brain_dump SET text = ?1, description = ?2 WHERE id = ?3", text, description, id);
}

Result<Unit> update_brain_dump_attachments(AppState& state, const std::string& id, const std::string& attachments) {
  // The list text is stored as received; only the page reads it.
  if (auto length = check_text_length(attachments, kAttachmentListLimit); !length) {
    return Err{std::move(length).error()};
  }
  return run_update(state, "UPDATE brain_dump SET attachments = ?1 WHERE id = ?2", attachments, id);
}

}  // namespace quelmora
