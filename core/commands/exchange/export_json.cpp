#include "commands/exchange/exchange_commands.h"
#include "commands/exchange/file_io.h"
#include "commands/exchange/pretty_json.h"
#include "platform/local_time.h"
#include "store/sqlite.h"

namespace quelmora {

namespace {

constexpr std::string_view kSaveFailedPrefix = "파일 저장 실패: ";

constexpr std::string_view kPrioritiesSql =
    "SELECT id, date, sort_order, text, done FROM priorities ORDER BY date, sort_order";
constexpr std::string_view kTimeBlocksSql =
    "SELECT id, date, start_slot, end_slot, title, category FROM time_blocks ORDER BY date, start_slot";
constexpr std::string_view kBrainDumpSql =
    "SELECT id, text, done, description, created_at FROM brain_dump ORDER BY created_at";
constexpr std::string_view kKanbanSql =
    "SELECT id, text, column_name, sort_order, description, created_at FROM kanban ORDER BY column_name, sort_order";

// Fills `record[key]` from one column, or answers the column's read error.
struct RowReader {
  explicit RowReader(const Statement& r) : row(r) {}

  const Statement& row;
  SortedJson record = SortedJson::object();
  std::optional<DbError> error;

  RowReader& text(const char* key, int column) {
    if (error) return *this;
    auto value = row.text(column);
    if (!value) error = std::move(value).error();
    else record[key] = std::move(value).value();
    return *this;
  }
  RowReader& integer(const char* key, int column) {
    if (error) return *this;
    auto value = row.int32(column);
    if (!value) error = std::move(value).error();
    else record[key] = *value;
    return *this;
  }
  RowReader& boolean(const char* key, int column) {
    if (error) return *this;
    auto value = row.int32(column);
    if (!value) error = std::move(value).error();
    else record[key] = *value != 0;
    return *this;
  }
  DbResult<SortedJson> finish() {
    if (error) return Err{std::move(*error)};
    return std::move(record);
  }
};

DbResult<std::vector<SortedJson>> priority_records(Connection& db) {
  return query_rows<SortedJson>(db, kPrioritiesSql, [](const Statement& row) {
    return RowReader{row}.text("id", 0).text("date", 1).integer("sortOrder", 2).text("text", 3).boolean("done", 4)
        .finish();
  });
}

DbResult<std::vector<SortedJson>> time_block_records(Connection& db) {
  return query_rows<SortedJson>(db, kTimeBlocksSql, [](const Statement& row) {
    return RowReader{row}
        .text("id", 0)
        .text("date", 1)
        .integer("startSlot", 2)
        .integer("endSlot", 3)
        .text("title", 4)
        .text("category", 5)
        .finish();
  });
}

DbResult<std::vector<SortedJson>> brain_dump_records(Connection& db) {
  return query_rows<SortedJson>(db, kBrainDumpSql, [](const Statement& row) {
    return RowReader{row}
        .text("id", 0)
        .text("text", 1)
        .boolean("done", 2)
        .text("description", 3)
        .text("createdAt", 4)
        .finish();
  });
}

DbResult<std::vector<SortedJson>> kanban_records(Connection& db) {
  return query_rows<SortedJson>(db, kKanbanSql, [](const Statement& row) {
    return RowReader{row}
        .text("id", 0)
        .text("text", 1)
        .text("columnName", 2)
        .integer("sortOrder", 3)
        .text("description", 4)
        .text("createdAt", 5)
        .finish();
  });
}

SortedJson as_array(std::vector<SortedJson>&& records) {
  SortedJson array = SortedJson::array();
  for (auto& record : records) array.push_back(std::move(record));
  return array;
}

}  // namespace

Result<Unit> export_json(AppState& state, const std::string& path) {
  auto conn = state.db.lock();
  if (!conn) return Err{std::move(conn).error()};
  Connection& db = **conn;

  auto priorities = priority_records(db);
  if (!priorities) return Err{db_error_text(std::move(priorities).error())};
  auto time_blocks = time_block_records(db);
  if (!time_blocks) return Err{db_error_text(std::move(time_blocks).error())};
  auto brain_dump = brain_dump_records(db);
  if (!brain_dump) return Err{db_error_text(std::move(brain_dump).error())};
  auto kanban = kanban_records(db);
  if (!kanban) return Err{db_error_text(std::move(kanban).error())};

  SortedJson document = SortedJson::object();
  document["priorities"] = as_array(std::move(priorities).value());
  document["timeBlocks"] = as_array(std::move(time_blocks).value());
  document["brainDump"] = as_array(std::move(brain_dump).value());
  document["kanban"] = as_array(std::move(kanban).value());
  document["exportedAt"] = local_rfc3339_now();

  auto text = to_pretty_json(document);
  if (!text) return Err{std::move(text).error()};

  // The lock is held until the file is written so the document shows one state of the tables.
  auto written = write_whole_file(path, *text);
  if (!written) return Err{std::string(kSaveFailedPrefix) + written.error()};
  return success();
}

}  // namespace quelmora
