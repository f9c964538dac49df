/*
 * Declares the board commands, which all work on one AppState and answer a Result holding either
 * the value or an error. Notes and cards carry a status of active, archived or deleted, and the
 * listings select by it. Trashing a note marks its row, which restore_item can make active again
 * until it is purged or removed.
 */
#pragma once
// The brain-dump list, the kanban board, moves between them, the archive and trash, and
// attachments.

#include <optional>
#include <string>
#include <vector>

#include "records/records.h"
#include "store/app_state.h"

namespace quelmora {

Result<std::vector<BrainDumpItem>> get_brain_dump_items(AppState& state);
Result<BrainDumpItem> add_brain_dump_item(AppState& state, const std::string& text,
                                          const std::optional<std::string>& description);
Result<Unit> toggle_brain_dump_item(AppState& state, const std::string& id);
Result<Unit> delete_brain_dump_item(AppState& state, const std::string& id);
Result<Unit> update_brain_dump_item(AppState& state, const std::string& id, const std::string& text,
                                    const std::string& description);
// Replaces the whole list; the text is checked for length and not parsed.
Result<Unit> update_brain_dump_attachments(AppState& state, const std::string& id, const std::string& attachments);

// The board as its compact JSON reply (the form of KanbanBoard), written while the
// cards are read.
Result<JsonText> get_kanban_items(AppState& state);
Result<KanbanItem> add_kanban_item(AppState& state, const std::string& text, const std::string& column,
                                   const std::optional<std::string>& description);
Result<Unit> move_kanban_item(AppState& state, const std::string& id, const std::string& to_column);
Result<Unit> update_kanban_item(AppState& state, const std::string& id, const std::string& text,
                                const std::string& description);
Result<Unit> delete_kanban_item(AppState& state, const std::string& id);
Result<Unit> reorder_kanban_items(AppState& state, const std::string& column, const std::vector<std::string>& ids);
Result<Unit> update_kanban_attachments(AppState& state, const std::string& id, const std::string& attachments);

Result<KanbanItem> brain_dump_to_kanban(AppState& state, const std::string& id,
                                        const std::optional<std::string>& target_column);
Result<BrainDumpItem> kanban_to_brain_dump(AppState& state, const std::string& id);

// For this and the next two, `source` is "kanban" or "brain_dump"; other text answers "Invalid
// source". An id without a row still succeeds.
Result<Unit> archive_item(AppState& state, const std::string& id, const std::string& source);
Result<Unit> restore_item(AppState& state, const std::string& id, const std::string& source);
Result<Unit> permanent_delete_item(AppState& state, const std::string& id, const std::string& source);
Result<std::vector<ArchivedItem>> get_archived_items(AppState& state);
// Not a pure read: rows trashed more than 30 days ago are deleted first.
Result<std::vector<ArchivedItem>> get_trashed_items(AppState& state);
Result<Unit> empty_trash(AppState& state);

// Answers the stored name, not a path: at 1700000000000 ms, "/tmp/plan.pdf" becomes
// "1700000000000_plan.pdf". That name is what open_attachment takes.
Result<std::string> attach_file(AppState& state, const std::string& source_path);
Result<Unit> open_attachment(AppState& state, const std::string& filename);

}  // namespace quelmora
