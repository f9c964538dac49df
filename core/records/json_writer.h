#pragma once
// Compact JSON for every reply: keys in a fixed order, every key present, control
// characters escaped and every other character written as raw UTF-8.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/records.h"
#include "util/result.h"

namespace quelmora {

void write_json(std::string& out, std::string_view text);
void write_json(std::string& out, std::int32_t value);
void write_json(std::string& out, bool value);
void write_json(std::string& out, double value);  // null when not finite
void write_json(std::string& out, Unit);          // null
void write_json(std::string& out, const std::optional<std::string>& text);
void write_json(std::string& out, const Priority& record);
void write_json(std::string& out, const TimeBlock& record);
void write_json(std::string& out, const BrainDumpItem& record);
void write_json(std::string& out, const KanbanItem& record);
void write_json(std::string& out, const KanbanItemView& record);
void write_json(std::string& out, const KanbanBoard& record);
void write_json(std::string& out, const ArchivedItem& record);
void write_json(std::string& out, const CategoryMinutes& record);
void write_json(std::string& out, const DayStats& record);
void write_json(std::string& out, const JsonText& record);
// Keeps string literals from decaying into bool.
inline void write_json(std::string& out, const char* text) { write_json(out, std::string_view(text)); }
inline void write_json(std::string& out, const std::string& text) { write_json(out, std::string_view(text)); }

template <class T>
void write_json(std::string& out, const std::vector<T>& list) {
  out += '[';
  bool first = true;
  for (const auto& item : list) {
    if (!first) out += ',';
    first = false;
    write_json(out, item);
  }
  out += ']';
}

template <class T>
std::string to_json(const T& value) {
  std::string out;
  write_json(out, value);
  return out;
}
inline std::string to_json(JsonText&& value) { return std::move(value.text); }

}  // namespace quelmora
