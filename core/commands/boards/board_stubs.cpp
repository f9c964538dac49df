// Placeholder bodies so the gateway links while the board commands are being written.
#include "commands/boards/board_commands.h"

namespace quelmora {
namespace {
// The one error text that the bodies below answer. They ignore their arguments, so they check
// nothing, take no lock and change no table or file. Functions such as archive_item are also
// defined with the same parameters in archive_trash.cpp, so a program can link this unit or that
// one, not both: the linker would meet two definitions.
const char* kPending = "not available in this build";
}
// An error rather than an empty list, so a caller can tell this answer from a table without rows.
Result<std::vector<BrainDumpItem>> get_brain_dump_items(AppState&) { return Err{kPending}; }
Result<BrainDumpItem> add_brain_dump_item(AppState&, const std::string&, const std::optional<std::string>&) { return Err{kPending}; }
Result<Unit> toggle_brain_dump_item(AppState&, const std::string&) { return Err{kPending}; }
Result<Unit> delete_brain_dump_item(AppState&, const std::string&) { return Err{kPending}; }
Result<Unit> update_brain_dump_item(AppState&, const std::string&, const std::string&, const std::string&) { return Err{kPending}; }
// The length limit plays no part here: an overlong list gets the same answer as a short one.
Result<Unit> update_brain_dump_attachments(AppState&, const std::string&, const std::string&) { return Err{kPending}; }
Result<KanbanBoard> get_kanban_items(AppState&) { return Err{kPending}; }
Result<KanbanItem> add_kanban_item(AppState&, const std::string&, const std::string&, const std::optional<std::string>&) { return Err{kPending}; }
Result<Unit> move_kanban_item(AppState&, const std::string&, const std::string&) { return Err{kPending}; }
Result<Unit> update_kanban_item(AppState&, const std::string&, const std::string&, const std::string&) { return Err{kPending}; }
Result<Unit> delete_kanban_item(AppState&, const std::string&) { return Err{kPending}; }
Result<Unit> reorder_kanban_items(AppState&, const std::string&, const std::vector<std::string>&) { return Err{kPending}; }
Result<Unit> update_kanban_attachments(AppState&, const std::string&, const std::string&) { return Err{kPending}; }
Result<KanbanItem> brain_dump_to_kanban(AppState&, const std::string&, const std::optional<std::string>&) { return Err{kPending}; }
Result<BrainDumpItem> kanban_to_brain_dump(AppState&, const std::string&) { return Err{kPending}; }
// The source is not looked at, so "kanban" and an unknown word are answered alike.
Result<Unit> archive_item(AppState&, const std::string&, const std::string&) { return Err{kPending}; }
Result<Unit> restore_item(AppState&, const std::string&, const std::string&) { return Err{kPending}; }
Result<Unit> permanent_delete_item(AppState&, const std::string&, const std::string&) { return Err{kPending}; }
Result<std::vector<ArchivedItem>> get_archived_items(AppState&) { return Err{kPending}; }
// No purge runs here, so asking for the trash deletes nothing.
Result<std::vector<ArchivedItem>> get_trashed_items(AppState&) { return Err{kPending}; }
Result<Unit> empty_trash(AppState&) { return Err{kPending}; }
// No copy is made and no stored name comes back.
Result<std::string> attach_file(AppState&, const std::string&) { return Err{kPending}; }
Result<Unit> open_attachment(AppState&, const std::string&) { return Err{kPending}; }
}  // namespace quelmora
