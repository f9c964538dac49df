/*
 * Exports four tables as one text of titled sections, each with a header line and its rows. A
 * static table describes the sections, and one loop runs each query and formats the fields by
 * their kind. The whole text is built in memory before write_export_file is called, so a failed
 * read ends the export before any file is written. Read errors are turned into text by
 * db_error_text, while write errors get the save prefix.
 */
#include "commands/exchange/exchange_commands.h"
#include "commands/exchange/file_io.h"
#include "store/connection.h"
#include "store/statement.h"
#include "store/with_connection.h"

namespace quelmora {

namespace {

constexpr std::string_view kSaveFailedPrefix = "파일 저장 실패: ";

// One column of a row line and how it is written.
enum class Field {
  Plain,    // text as stored, nothing escaped
  Quoted,   // text between quotation marks, inner ones doubled
  Integer,  // signed 32-bit, decimal
  Boolean,  // signed 32-bit, "true" unless 0
};

// The index into fields is also the column number read from the row, so fields, the columns of sql
// and the names in header must keep the same order and count.
struct Section {
  std::string_view title;
  std::string_view header;
  std::string_view sql;
  std::vector<Field> fields;
};

const std::vector<Section>& sections() {
  static const std::vector<Section> all = {
      {"=== Priorities ===", "date,sort_order,text,done",
       "SELECT date, sort_order, text, done FROM priorities ORDER BY date, sort_order",
       {Field::Plain, Field::Integer, Field::Quoted, Field::Boolean}},
      {"=== Time Blocks ===", "date,start_slot,end_slot,title,category",
       "SELECT date, start_slot, end_slot, title, category FROM time_blocks ORDER BY date, start_slot",
       {Field::Plain, Field::Integer, Field::Integer, Field::Quoted, Field::Plain}},
      {"=== Brain Dump ===", "text,done,description,created_at",
       "SELECT text, done, description, created_at FROM brain_dump ORDER BY created_at",
       {Field::Quoted, Field::Boolean, Field::Quoted, Field::Plain}},
      {"=== Kanban ===", "column,sort_order,text,description,created_at",
       "SELECT column_name, sort_order, text, description, created_at FROM kanban ORDER BY column_name, sort_order",
       {Field::Plain, Field::Integer, Field::Quoted, Field::Quoted, Field::Plain}},
  };
  return all;
}

// Appends one value without a separator; commas and line ends come from append_section. When the
// column cannot be read as its kind, nothing is appended and the error is returned.
DbStatus append_field(std::string& out, const Statement& row, int column, Field field) {
  switch (field) {
    case Field::Plain:
    case Field::Quoted: {
      auto text = row.text(column);
      if (!text) return Err{std::move(text).error()};
      if (field == Field::Quoted) {
        out += '"';
        out += csv_quote(*text);
        out += '"';
      } else {
        out += *text;
      }
      return success();
    }
    case Field::Integer:
    case Field::Boolean: {
      auto number = row.int32(column);
      if (!number) return Err{std::move(number).error()};
      if (field == Field::Boolean) {
        out += *number != 0 ? "true" : "false";
      } else {
        out += std::to_string(*number);
      }
      return success();
    }
  }
  // Every kind returns inside the switch, so only a value outside the enum gets here.
  return success();
}

// Title and header are written before the query runs, so an empty table still shows both lines.
// After an error, out holds a partial section that the caller must discard.
DbStatus append_section(std::string& out, Connection& db, const Section& section) {
  out += section.title;
  out += '\n';
  out += section.header;
  out += '\n';
  auto stmt = db.prepare(section.sql);
  if (!stmt) return Err{std::move(stmt).error()};
  for (;;) {
    auto has_row = stmt->step();
    if (!has_row) return Err{std::move(has_row).error()};
    if (!*has_row) break;
    for (std::size_t i = 0; i < section.fields.size(); ++i) {
      if (i > 0) out += ',';
      if (auto appended = append_field(out, *stmt, static_cast<int>(i), section.fields[i]); !appended) return appended;
    }
    out += '\n';
  }
  return success();
}

}  // namespace

// For example, a"b becomes a""b. Working byte by byte is enough for UTF-8, where the quotation
// mark's byte never occurs inside a longer character.
std::string csv_quote(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size());
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted;
}

Result<Unit> export_csv(AppState& state, const std::string& path) {
  // The lock is held until the file is written so the sections show one state of the tables.
  return with_connection(state, [&](Connection& db) -> Result<Unit> {
    std::string text;
    bool first = true;
    for (const Section& section : sections()) {
      // Each line already ends in a newline, so one more leaves a single blank line between
      // sections and none at the top.
      if (!first) text += '\n';
      first = false;
      if (auto appended = append_section(text, db, section); !appended) {
        return Err{db_error_text(std::move(appended).error())};
      }
    }
    auto written = write_export_file(state, path, text);
    if (!written) return Err{std::string(kSaveFailedPrefix) + written.error()};
    return success();
  });
}

}  // namespace quelmora
