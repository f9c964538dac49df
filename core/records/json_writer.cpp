#include "records/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>

#include "records/record_fields.h"

namespace quelmora {

namespace {

// Writes `"key":` followed by the value; the comma comes before every key but the first.
// Keys are the records' own field keys and need no escapes.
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

template <class Record>
void write_record(std::string& out, const Record& r) {
  ObjectWriter object(out);
  for_each_field<Record>([&](const auto& field) { object.field(field.key, r.*field.member); });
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

void write_json(std::string& out, const Priority& r) { write_record(out, r); }
void write_json(std::string& out, const TimeBlock& r) { write_record(out, r); }
void write_json(std::string& out, const BrainDumpItem& r) { write_record(out, r); }
void write_json(std::string& out, const KanbanItem& r) { write_record(out, r); }
void write_json(std::string& out, const KanbanItemView& r) { write_record(out, r); }
void write_json(std::string& out, const KanbanBoard& r) { write_record(out, r); }
void write_json(std::string& out, const ArchivedItem& r) { write_record(out, r); }
void write_json(std::string& out, const CategoryMinutes& r) { write_record(out, r); }
void write_json(std::string& out, const DayStats& r) { write_record(out, r); }

void write_json(std::string& out, const JsonText& r) { out += r.text; }

}  // namespace quelmora
