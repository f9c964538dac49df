#pragma once
// The records that cross between the core and the page.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelmora {

struct Priority {
  std::string id;
  std::string text;
  bool done = false;
  std::int32_t sort_order = 0;
  friend bool operator==(const Priority&, const Priority&) = default;
};

// Covers the slots from start_slot up to but not including end_slot.
struct TimeBlock {
  std::string id;
  std::int32_t start_slot = 0;
  std::int32_t end_slot = 0;
  std::string title;
  std::string category;
  friend bool operator==(const TimeBlock&, const TimeBlock&) = default;
};

struct BrainDumpItem {
  std::string id;
  std::string text;
  bool done = false;
  std::string description;
  std::string attachments;  // the attachment list as JSON array text
  std::string created_at;
  friend bool operator==(const BrainDumpItem&, const BrainDumpItem&) = default;
};

struct KanbanItem {
  std::string id;
  std::string text;
  std::string column_name;
  std::int32_t sort_order = 0;
  std::string description;
  std::string attachments;
  std::string created_at;
  friend bool operator==(const KanbanItem&, const KanbanItem&) = default;
};

// A card's fields as views into the row it is read from, for a reply written while the
// rows are read.
struct KanbanItemView {
  std::string_view id;
  std::string_view text;
  std::string_view column_name;
  std::int32_t sort_order = 0;
  std::string_view description;
  std::string_view attachments;
  std::string_view created_at;
};

struct KanbanBoard {
  std::vector<KanbanItem> backlog;
  std::vector<KanbanItem> ready;
  std::vector<KanbanItem> in_progress;
  std::vector<KanbanItem> review;
  std::vector<KanbanItem> done;
  friend bool operator==(const KanbanBoard&, const KanbanBoard&) = default;
};

// The board's columns in their written order: the column key, which is also the
// board's JSON key, and the list it fills.
struct KanbanColumn {
  std::string_view key;
  std::vector<KanbanItem> KanbanBoard::*cards;
};
inline constexpr std::array<KanbanColumn, 5> kKanbanColumns = {{
    {"backlog", &KanbanBoard::backlog},
    {"ready", &KanbanBoard::ready},
    {"inProgress", &KanbanBoard::in_progress},
    {"review", &KanbanBoard::review},
    {"done", &KanbanBoard::done},
}};

// A reply that its body has already written as compact JSON, straight from its rows.
struct JsonText {
  std::string text;
};

struct ArchivedItem {
  std::string id;
  std::string text;
  std::string description;
  std::string source;  // "brain_dump" or "kanban"
  std::string status;
  std::optional<std::string> deleted_at;
  std::string created_at;
  friend bool operator==(const ArchivedItem&, const ArchivedItem&) = default;
};

struct CategoryMinutes {
  std::string category;
  std::int32_t minutes = 0;
  friend bool operator==(const CategoryMinutes&, const CategoryMinutes&) = default;
};

struct DayStats {
  std::string date;
  std::int32_t total_priorities = 0;
  std::int32_t done_priorities = 0;
  double completion_rate = 0;
  std::int32_t time_blocks_count = 0;
  std::vector<CategoryMinutes> category_minutes;
  friend bool operator==(const DayStats&, const DayStats&) = default;
};

}  // namespace quelmora
