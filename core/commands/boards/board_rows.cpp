#include "commands/boards/board_rows.h"

#include <limits>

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
  return std::move(stmt).value();
}

}  // namespace

DbResult<BrainDumpItem> brain_dump_item_from_row(const Statement& row) {
  BrainDumpItem item;
  auto id = row.text(0);
  if (!id) return Err{std::move(id).error()};
  auto text = row.text(1);
  if (!text) return Err{std::move(text).error()};
  auto done = row.int32(2);
  if (!done) return Err{std::move(done).error()};
  auto description = row.text(3);
  if (!description) return Err{std::move(description).error()};
  auto attachments = row.text(4);
  if (!attachments) return Err{std::move(attachments).error()};
  auto created_at = row.text(5);
  if (!created_at) return Err{std::move(created_at).error()};
  item.id = std::move(id).value();
  item.text = std::move(text).value();
  item.done = *done != 0;
  item.description = std::move(description).value();
  item.attachments = std::move(attachments).value();
  item.created_at = std::move(created_at).value();
  return item;
}

DbResult<KanbanItem> kanban_item_from_row(const Statement& row) {
  KanbanItem item;
  auto id = row.text(0);
  if (!id) return Err{std::move(id).error()};
  auto text = row.text(1);
  if (!text) return Err{std::move(text).error()};
  auto column = row.text(2);
  if (!column) return Err{std::move(column).error()};
  auto sort_order = row.int32(3);
  if (!sort_order) return Err{std::move(sort_order).error()};
  auto description = row.text(4);
  if (!description) return Err{std::move(description).error()};
  auto attachments = row.text(5);
  if (!attachments) return Err{std::move(attachments).error()};
  auto created_at = row.text(6);
  if (!created_at) return Err{std::move(created_at).error()};
  item.id = std::move(id).value();
  item.text = std::move(text).value();
  item.column_name = std::move(column).value();
  item.sort_order = *sort_order;
  item.description = std::move(description).value();
  item.attachments = std::move(attachments).value();
  item.created_at = std::move(created_at).value();
  return item;
}

DbResult<ArchivedItem> archived_item_from_row(const Statement& row) {
  ArchivedItem item;
  auto id = row.text(0);
  if (!id) return Err{std::move(id).error()};
  auto text = row.text(1);
  if (!text) return Err{std::move(text).error()};
  auto description = row.text(2);
  if (!description) return Err{std::move(description).error()};
  auto source = row.text(3);
  if (!source) return Err{std::move(source).error()};
  auto status = row.text(4);
  if (!status) return Err{std::move(status).error()};
  auto deleted_at = row.optional_text(5);
  if (!deleted_at) return Err{std::move(deleted_at).error()};
  auto created_at = row.text(6);
  if (!created_at) return Err{std::move(created_at).error()};
  item.id = std::move(id).value();
  item.text = std::move(text).value();
  item.description = std::move(description).value();
  item.source = std::move(source).value();
  item.status = std::move(status).value();
  item.deleted_at = std::move(deleted_at).value();
  item.created_at = std::move(created_at).value();
  return item;
}

DbResult<std::int32_t> next_position(Connection& db, const std::string& column) {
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
  auto text = row->text(0);
  if (!text) return Err{std::move(text).error()};
  auto description = row->text(1);
  if (!description) return Err{std::move(description).error()};
  return TextAndDescription{std::move(text).value(), std::move(description).value()};
}

}  // namespace quelmora
