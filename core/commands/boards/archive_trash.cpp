#include "commands/boards/board_commands.h"
#include "commands/boards/board_rows.h"
#include "store/transaction.h"
#include "store/with_connection.h"

namespace quelmora {

namespace {

inline constexpr const char* kInvalidSourceText = "Invalid source";

// The statements of the three row commands, written out per table so that no statement
// ever contains text received from the page.
struct SourceTable {
  std::string_view source;
  std::string_view archive;
  std::string_view restore;
  std::string_view remove;
};

constexpr SourceTable kBrainDumpTable{
    "brain_dump",
    "UPDATE brain_dump SET status = 'archived' WHERE id = ?",
    "UPDATE brain_dump SET status = 'active', deleted_at = NULL WHERE id = ?",
    "DELETE FROM brain_dump WHERE id = ?",
};

constexpr SourceTable kKanbanTable{
    "kanban",
    "UPDATE kanban SET status = 'archived' WHERE id = ?",
    "UPDATE kanban SET status = 'active', deleted_at = NULL WHERE id = ?",
    "DELETE FROM kanban WHERE id = ?",
};

const SourceTable* table_for(const std::string& source) {
  if (source == kKanbanTable.source) return &kKanbanTable;
  if (source == kBrainDumpTable.source) return &kBrainDumpTable;
  return nullptr;
}

// The lock comes first: a poisoned lock is answered before the source is looked at.
Result<Unit> run_on_source(AppState& state, const std::string& id, const std::string& source,
                           std::string_view SourceTable::*statement) {
  return with_connection(state, [&](Connection& db) -> Result<Unit> {
    const SourceTable* table = table_for(source);
    if (table == nullptr) return Err{std::string(kInvalidSourceText)};
    if (auto done = execute_with(db, table->*statement, id); !done) return Err{db_error_text(std::move(done).error())};
    return success();
  });
}

// Two listings, one per table, answered one after the other without merging.
DbResult<std::vector<ArchivedItem>> list_both(Connection& db, std::string_view brain_dump_sql,
                                              std::string_view kanban_sql) {
  auto notes = query_rows<ArchivedItem>(db, brain_dump_sql, archived_item_from_row);
  if (!notes) return Err{std::move(notes).error()};
  auto cards = query_rows<ArchivedItem>(db, kanban_sql, archived_item_from_row);
  if (!cards) return Err{std::move(cards).error()};
  std::vector<ArchivedItem> items = std::move(notes).value();
  items.insert(items.end(), std::make_move_iterator(cards->begin()), std::make_move_iterator(cards->end()));
  return items;
}

}  // namespace

Result<Unit> archive_item(AppState& state, const std::string& id, const std::string& source) {
  return run_on_source(state, id, source, &SourceTable::archive);
}

Result<Unit> restore_item(AppState& state, const std::string& id, const std::string& source) {
  return run_on_source(state, id, source, &SourceTable::restore);
}

Result<Unit> permanent_delete_item(AppState& state, const std::string& id, const std::string& source) {
  return run_on_source(state, id, source, &SourceTable::remove);
}

Result<std::vector<ArchivedItem>> get_archived_items(AppState& state) {
  return with_connection(state, [](Connection& db) {
    return list_both(db,
                     "SELECT id, text, description, 'brain_dump', status, deleted_at, created_at FROM brain_dump "
                     "WHERE status = 'archived' ORDER BY created_at DESC",
                     "SELECT id, text, description, 'kanban', status, deleted_at, created_at FROM kanban "
                     "WHERE status = 'archived' ORDER BY created_at DESC");
  });
}

Result<std::vector<ArchivedItem>> get_trashed_items(AppState& state) {
  return with_connection(state, [](Connection& db) {
    // The 30-day purge runs on every listing. A failed purge must not hide the trash, so its
    // errors are dropped; a row whose deleted_at is NULL never compares as old. While
    // another program holds the file the purge would wait for it, and every read queued
    // behind the listing with it: both tables go in one transaction, which waits for the
    // file once, and briefly.
    (void)with_busy_wait(db, kShortBusyWaitMs, [&] {
      return run_in_transaction(db, [&]() -> DbStatus {
        if (auto notes = db.execute("DELETE FROM brain_dump WHERE status = 'deleted' AND deleted_at < "
                                    "datetime('now', '-30 days')");
            !notes) {
          return notes;
        }
        return db.execute("DELETE FROM kanban WHERE status = 'deleted' AND deleted_at < datetime('now', '-30 days')");
      });
    });
    return list_both(db,
                     "SELECT id, text, description, 'brain_dump', status, deleted_at, created_at FROM brain_dump "
                     "WHERE status = 'deleted' ORDER BY deleted_at DESC",
                     "SELECT id, text, description, 'kanban', status, deleted_at, created_at FROM kanban "
                     "WHERE status = 'deleted' ORDER BY deleted_at DESC");
  });
}

Result<Unit> empty_trash(AppState& state) {
  return with_connection(state, [](Connection& db) -> DbStatus {
    // No transaction: when the second statement fails the brain-dump trash stays emptied.
    if (auto notes = db.execute("DELETE FROM brain_dump WHERE status = 'deleted'"); !notes) return notes;
    return db.execute("DELETE FROM kanban WHERE status = 'deleted'");
  });
}

}  // namespace quelmora
