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

// Reads one row's columns into members, stopping at the first column that cannot be
// read as its type.
class RowReader {
 public:
  explicit RowReader(const Statement& row) : row_(row) {}

  RowReader& text(std::string_view key, int column) {
    if (error_) return *this;
    auto value = row_.text(column);
    if (!value) error_ = std::move(value).error();
    else members_.push_back({key, std::move(value).value()});
    return *this;
  }
  RowReader& integer(std::string_view key, int column) {
    if (error_) return *this;
    auto value = row_.int32(column);
    if (!value) error_ = std::move(value).error();
    else members_.push_back({key, *value});
    return *this;
  }
  RowReader& boolean(std::string_view key, int column) {
    if (error_) return *this;
    auto value = row_.int32(column);
    if (!value) error_ = std::move(value).error();
    else members_.push_back({key, *value != 0});
    return *this;
  }
  DbResult<std::vector<JsonMember>> finish() {
    if (error_) return Err{std::move(*error_)};
    return std::move(members_);
  }

 private:
  const Statement& row_;
  std::vector<JsonMember> members_;
  std::optional<DbError> error_;
};

// Runs one query and writes each row, in the query's order, as a record of the array.
template <class Map>
DbResult<std::string> records_of(Connection& db, std::string_view sql, Map map) {
  auto stmt = db.prepare(sql);
  if (!stmt) return Err{std::move(stmt).error()};
  PrettyArray array(1);
  for (;;) {
    auto has_row = stmt->step();
    if (!has_row) return Err{std::move(has_row).error()};
    if (!*has_row) break;
    auto members = map(RowReader(*stmt));
    if (!members) return Err{std::move(members).error()};
    array.add(std::move(members).value());
  }
  return array.take();
}

DbResult<std::string> priority_records(Connection& db) {
  return records_of(db, kPrioritiesSql, [](RowReader row) {
    return row.text("id", 0).text("date", 1).integer("sortOrder", 2).text("text", 3).boolean("done", 4).finish();
  });
}

DbResult<std::string> time_block_records(Connection& db) {
  return records_of(db, kTimeBlocksSql, [](RowReader row) {
    return row.text("id", 0)
        .text("date", 1)
        .integer("startSlot", 2)
        .integer("endSlot", 3)
        .text("title", 4)
        .text("category", 5)
        .finish();
  });
}

DbResult<std::string> brain_dump_records(Connection& db) {
  return records_of(db, kBrainDumpSql, [](RowReader row) {
    return row.text("id", 0).text("text", 1).boolean("done", 2).text("description", 3).text("createdAt", 4).finish();
  });
}

DbResult<std::string> kanban_records(Connection& db) {
  return records_of(db, kKanbanSql, [](RowReader row) {
    return row.text("id", 0)
        .text("text", 1)
        .text("columnName", 2)
        .integer("sortOrder", 3)
        .text("description", 4)
        .text("createdAt", 5)
        .finish();
  });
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
  std::string text;
  write_pretty_object(text, std::move(members), 0);

  // The lock is held until the file is written so the document shows one state of the tables.
  auto written = write_export_file(state, path, text);
  if (!written) return Err{std::string(kSaveFailedPrefix) + written.error()};
  return success();
}

}  // namespace quelmora
