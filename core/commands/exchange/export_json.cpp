#include "commands/exchange/exchange_commands.h"
#include "commands/exchange/file_io.h"
#include "commands/exchange/pretty_json.h"
#include "platform/local_time.h"
#include "records/json_writer.h"
#include "store/connection.h"
#include "store/with_connection.h"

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

enum class ColumnKind { Text, Integer, Boolean };

// One selected column of an export query, by its position in the SELECT, and the
// member it becomes.
struct ExportedColumn {
  std::string_view key;
  ColumnKind kind;
};

// One column's value as read from the current row; a text is a view into the row.
struct ColumnValue {
  std::string_view text;
  std::int32_t number = 0;
};

// Runs one query and writes each row, in the query's order, as a record of the array.
// The columns are all read, in column order, before the record is written, so the
// first one that cannot be read as its type is the one answered.
DbResult<std::string> records_of(Connection& db, std::string_view sql, std::initializer_list<ExportedColumn> columns) {
  const std::vector<ExportedColumn> table(columns);
  std::vector<std::string_view> keys;
  for (const auto& column : table) keys.push_back(column.key);
  const PrettyObjectShape shape(std::move(keys), 2);

  auto stmt = db.prepare(sql);
  if (!stmt) return Err{std::move(stmt).error()};
  PrettyArray array(1);
  std::vector<ColumnValue> values(table.size());
  for (;;) {
    auto has_row = stmt->step();
    if (!has_row) return Err{std::move(has_row).error()};
    if (!*has_row) break;
    for (std::size_t i = 0; i < table.size(); ++i) {
      const int column = static_cast<int>(i);
      if (table[i].kind == ColumnKind::Text) {
        auto text = stmt->text_view(column);
        if (!text) return Err{std::move(text).error()};
        values[i].text = *text;
      } else {
        auto number = stmt->int32(column);
        if (!number) return Err{std::move(number).error()};
        values[i].number = *number;
      }
    }
    array.add(shape, [&](std::string& out, std::size_t i) {
      switch (table[i].kind) {
        case ColumnKind::Text: write_json(out, values[i].text); break;
        case ColumnKind::Integer: write_json(out, values[i].number); break;
        case ColumnKind::Boolean: write_json(out, values[i].number != 0); break;
      }
    });
  }
  return array.take();
}

using enum ColumnKind;

DbResult<std::string> priority_records(Connection& db) {
  return records_of(db, kPrioritiesSql,
                    {{"id", Text}, {"date", Text}, {"sortOrder", Integer}, {"text", Text}, {"done", Boolean}});
}

DbResult<std::string> time_block_records(Connection& db) {
  return records_of(db, kTimeBlocksSql,
                    {{"id", Text},
                     {"date", Text},
                     {"startSlot", Integer},
                     {"endSlot", Integer},
                     {"title", Text},
                     {"category", Text}});
}

DbResult<std::string> brain_dump_records(Connection& db) {
  return records_of(db, kBrainDumpSql,
                    {{"id", Text}, {"text", Text}, {"done", Boolean}, {"description", Text}, {"createdAt", Text}});
}

DbResult<std::string> kanban_records(Connection& db) {
  return records_of(db, kKanbanSql,
                    {{"id", Text},
                     {"text", Text},
                     {"columnName", Text},
                     {"sortOrder", Integer},
                     {"description", Text},
                     {"createdAt", Text}});
}

// The whole document, from one state of the tables.
DbResult<std::string> document_text(Connection& db) {
  auto priorities = priority_records(db);
  if (!priorities) return Err{std::move(priorities).error()};
  auto time_blocks = time_block_records(db);
  if (!time_blocks) return Err{std::move(time_blocks).error()};
  auto brain_dump = brain_dump_records(db);
  if (!brain_dump) return Err{std::move(brain_dump).error()};
  auto kanban = kanban_records(db);
  if (!kanban) return Err{std::move(kanban).error()};

  std::string exported_at;
  write_pretty_scalar(exported_at, JsonScalar(local_rfc3339_now()));

  // Built by moving: the arrays' texts are the bulk of the document.
  std::vector<WrittenMember> members;
  members.reserve(5);
  members.push_back({"priorities", std::move(priorities).value()});
  members.push_back({"timeBlocks", std::move(time_blocks).value()});
  members.push_back({"brainDump", std::move(brain_dump).value()});
  members.push_back({"kanban", std::move(kanban).value()});
  members.push_back({"exportedAt", std::move(exported_at)});
  std::size_t size = 2;
  for (const auto& member : members) size += member.key.size() + member.text.size() + 8;
  std::string text;
  text.reserve(size);
  write_pretty_object(text, std::move(members), 0);
  return text;
}

}  // namespace

Result<Unit> export_json(AppState& state, const std::string& path) {
  // The lock is held until the file is written so the document shows one state of the tables.
  return with_connection(state, [&](Connection& db) -> Result<Unit> {
    auto text = document_text(db);
    if (!text) return Err{db_error_text(std::move(text).error())};
    auto written = write_export_file(state, path, *text);
    if (!written) return Err{std::string(kSaveFailedPrefix) + written.error()};
    return success();
  });
}

}  // namespace quelmora
