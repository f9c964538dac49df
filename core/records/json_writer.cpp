#include "records/json_writer.h"

#include <charconv>
#include <cmath>

namespace quelmora {

namespace {

// Writes `"key":` followed by the value; the comma comes before every key but the first.
class ObjectWriter {
 public:
  explicit ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }
  ~ObjectWriter() { out_ += '}'; }

  template <class V>
  ObjectWriter& field(std::string_view key, const V& value) {
    if (!first_) out_ += ',';
    first_ = false;
    write_json(out_, key);
    out_ += ':';
    write_json(out_, value);
    return *this;
  }

 private:
  std::string& out_;
  bool first_ = true;
};

}  // namespace

void write_json(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.reserve(out.size() + text.size() + 2);
  out += '"';
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void write_json(std::string& out, std::int32_t value) { out += std::to_string(value); }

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

void write_json(std::string& out, const KanbanItem& r) {
  ObjectWriter(out)
      .field("id", r.id)
      .field("text", r.text)
      .field("columnName", r.column_name)
      .field("sortOrder", r.sort_order)
      .field("description", r.description)
      .field("attachments", r.attachments)
      .field("createdAt", r.created_at);
}

void write_json(std::string& out, const KanbanBoard& r) {
  ObjectWriter(out)
      .field("backlog", r.backlog)
      .field("ready", r.ready)
      .field("inProgress", r.in_progress)
      .field("review", r.review)
      .field("done", r.done);
}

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
