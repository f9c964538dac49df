#include "records/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>

namespace quelmora {

namespace {

// Writes `"key":` followed by the value; the comma comes before every key but the first.
// Keys are this file's own literals and need no escapes.
class ObjectWriter {
 public:
  explicit ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }
  ~ObjectWriter() { out_ += '}'; }

  template <class V>
  ObjectWriter& field(std::string_view key, const V& value) {
    out_ += first_ ? "\"" : ",\"";
    first_ = false;
    out_ += key;
    out_ += "\":";
    write_json(out_, value);
    return *this;
  }

 private:
  std::string& out_;
  bool first_ = true;
};

// For each byte: 0 when it is written as it is, otherwise the letter after the
// backslash ('u' for the \u00XX form).
constexpr std::array<char, 256> kEscapes = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = 'u';
  table['"'] = '"';
  table['\\'] = '\\';
  table['\b'] = 'b';
  table['\t'] = 't';
  table['\n'] = 'n';
  table['\f'] = 'f';
  table['\r'] = 'r';
  return table;
}();

// Both record types of a card share one writer: the record and the view of a row.
template <class Card>
void write_card(std::string& out, const Card& r) {
  ObjectWriter(out)
      .field("id", r.id)
      .field("text", r.text)
      .field("columnName", r.column_name)
      .field("sortOrder", r.sort_order)
      .field("description", r.description)
      .field("attachments", r.attachments)
      .field("createdAt", r.created_at);
}

}  // namespace

void write_json(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  // Runs of bytes that need no escape are copied whole.
  const char* run = text.data();
  const char* const end = text.data() + text.size();
  for (const char* p = run; p != end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    const char escape = kEscapes[c];
    if (escape == 0) continue;
    out.append(run, p);
    run = p + 1;
    if (escape == 'u') {
      const char sequence[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
      out.append(sequence, sizeof sequence);
    } else {
      const char sequence[] = {'\\', escape};
      out.append(sequence, sizeof sequence);
    }
  }
  out.append(run, end);
  out += '"';
}

void write_json(std::string& out, std::int32_t value) {
  char buffer[12];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, end);
}

void write_json(std::string& out, bool value) { out += value ? "true" : "false"; }

void write_json(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[32];
  // Without a format argument to_chars gives the shortest text that reads back exactly.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, end);
}

void write_json(std::string& out, Unit) { out += "null"; }

void write_json(std::string& out, const std::optional<std::string>& text) {
  if (text) {
    write_json(out, std::string_view(*text));
  } else {
    out += "null";
  }
}

void write_json(std::string& out, const Priority& r) {
  ObjectWriter(out).field("id", r.id).field("text", r.text).field("done", r.done).field("sort_order", r.sort_order);
}

void write_json(std::string& out, const TimeBlock& r) {
  ObjectWriter(out)
      .field("id", r.id)
      .field("startSlot", r.start_slot)
      .field("endSlot", r.end_slot)
      .field("title", r.title)
      .field("category", r.category);
}

void write_json(std::string& out, const BrainDumpItem& r) {
  ObjectWriter(out)
      .field("id", r.id)
      .field("text", r.text)
      .field("done", r.done)
      .field("description", r.description)
      .field("attachments", r.attachments)
      .field("createdAt", r.created_at);
}

void write_json(std::string& out, const KanbanItem& r) { write_card(out, r); }

void write_json(std::string& out, const KanbanItemView& r) { write_card(out, r); }

void write_json(std::string& out, const KanbanBoard& r) {
  ObjectWriter board(out);
  for (const auto& column : kKanbanColumns) board.field(column.key, r.*column.cards);
}

void write_json(std::string& out, const JsonText& r) { out += r.text; }

void write_json(std::string& out, const ArchivedItem& r) {
  ObjectWriter(out)
      .field("id", r.id)
      .field("text", r.text)
      .field("description", r.description)
      .field("source", r.source)
      .field("status", r.status)
      .field("deletedAt", r.deleted_at)
      .field("createdAt", r.created_at);
}

void write_json(std::string& out, const CategoryMinutes& r) {
  ObjectWriter(out).field("category", r.category).field("minutes", r.minutes);
}

void write_json(std::string& out, const DayStats& r) {
  ObjectWriter(out)
      .field("date", r.date)
      .field("totalPriorities", r.total_priorities)
      .field("donePriorities", r.done_priorities)
      .field("completionRate", r.completion_rate)
      .field("timeBlocksCount", r.time_blocks_count)
      .field("categoryMinutes", r.category_minutes);
}

}  // namespace quelmora
