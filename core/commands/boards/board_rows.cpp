/*
 * Turns rows of the two board tables into records and runs the small single-row reads that the
 * commands share. Each reader takes its columns by index, so the order of a SELECT list and the
 * order of fields here must change together. Errors pass up as DbResult, and the caller is
 * expected to hold the connection already.
 */
#include "commands/boards/board_rows.h"

#include <limits>

#include "store/row_reader.h"

namespace quelmora {

namespace {

// Steps a statement to its first row; none is the database layer's no-row error.
DbResult<Statement> first_row(Connection& db, std::string_view sql, const std::string& id) {
  auto stmt = db.prepare(sql);
  if (!stmt) return Err{std::move(stmt).error()};
  if (auto bound = stmt->bind_all(id); !bound) return Err{std::move(bound).error()};
  auto has_row = stmt->step();
  if (!has_row) return Err{std::move(has_row).error()};
  if (!*has_row) return Err{DbError::no_rows()};
  // The statement is handed over still standing on its row, so callers read columns without
  // stepping again.
  return std::move(stmt).value();
}

}  // namespace

DbResult<BrainDumpItem> brain_dump_item_from_row(const Statement& row) {
  RowReader r(row);
  // A braced list is evaluated left to right, so the columns are read in order. The reads have no
  // checks of their own; the DbResult comes from finish.
  BrainDumpItem item{r.text(0), r.text(1), r.int32(2) != 0, r.text(3), r.text(4), r.text(5)};
  return r.finish(std::move(item));
}

DbResult<KanbanItem> kanban_item_from_row(const Statement& row) {
  RowReader r(row);
  KanbanItem item{r.text(0), r.text(1), r.text(2), r.int32(3), r.text(4), r.text(5), r.text(6)};
  return r.finish(std::move(item));
}

DbResult<ArchivedItem> archived_item_from_row(const Statement& row) {
  RowReader r(row);
  // deleted_at is the one optional column: restoring a row sets it to NULL, and archiving it
  // afterwards leaves it so.
  ArchivedItem item{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.optional_text(5), r.text(6)};
  return r.finish(std::move(item));
}

DbResult<std::int32_t> next_position(Connection& db, const std::string& column) {
  // The -1 makes an empty column start at 0, while a largest sort_order of 4 gives 5.
  auto stmt = db.prepare("SELECT COALESCE(MAX(sort_order), -1) FROM kanban WHERE column_name = ?");
  if (!stmt) return Err{std::move(stmt).error()};
  if (auto bound = stmt->bind_all(column); !bound) return Err{std::move(bound).error()};
  auto has_row = stmt->step();
  if (!has_row) return Err{std::move(has_row).error()};
  if (!*has_row) return Err{DbError::no_rows()};
  auto largest = stmt->int32(0);
  if (!largest) return Err{std::move(largest).error()};
  // Past the largest 32-bit position a card could no longer be read back into its
  // record, and the whole board would stop loading; refuse the add or move instead.
  if (*largest == std::numeric_limits<std::int32_t>::max()) {
    DbError e;
    e.kind = DbError::Kind::IntegerOutOfRange;
    e.column = 0;
    // Widened before the addition: 2147483647 + 1 fits in 64 bits but would overflow a 32-bit int.
    e.value = std::int64_t{*largest} + 1;
    return Err{std::move(e)};
  }
  return *largest + 1;
}

DbResult<std::string> read_created_at(Connection& db, std::string_view sql, const std::string& id) {
  auto row = first_row(db, sql, id);
  if (!row) return Err{std::move(row).error()};
  return row->text(0);
}

DbResult<TextAndDescription> read_text_and_description(Connection& db, std::string_view sql, const std::string& id) {
  auto row = first_row(db, sql, id);
  if (!row) return Err{std::move(row).error()};
  RowReader r(*row);
  TextAndDescription read{r.text(0), r.text(1)};
  return r.finish(std::move(read));
}

}  // namespace quelmora
