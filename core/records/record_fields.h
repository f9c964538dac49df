#pragma once
// Each record's JSON keys, in their written order, beside the member each key holds.
// The writers write these fields in this order, and the two readers take fields by
// these keys (object form) or by this order (array form), so a key is named once.

#include <array>
#include <string_view>
#include <tuple>
#include <vector>

#include "records/records.h"

namespace quelmora {

template <class Record, class T>
struct Field {
  std::string_view key;
  T Record::*member;
};
// Spelled out for compilers without deduction from an aggregate's members (clang before 17,
// which builds the fuzz targets).
template <class Record, class T>
Field(std::string_view, T Record::*) -> Field<Record, T>;

template <class Record>
struct RecordFields;

template <>
struct RecordFields<Priority> {
  static constexpr std::string_view name = "Priority";
  static constexpr auto fields = std::tuple{
      Field{"id", &Priority::id},
      Field{"text", &Priority::text},
      Field{"done", &Priority::done},
      Field{"sort_order", &Priority::sort_order},
  };
};

template <>
struct RecordFields<TimeBlock> {
  static constexpr std::string_view name = "TimeBlock";
  static constexpr auto fields = std::tuple{
      Field{"id", &TimeBlock::id},
      Field{"startSlot", &TimeBlock::start_slot},
      Field{"endSlot", &TimeBlock::end_slot},
      Field{"title", &TimeBlock::title},
      Field{"category", &TimeBlock::category},
  };
};

template <>
struct RecordFields<BrainDumpItem> {
  static constexpr std::string_view name = "BrainDumpItem";
  static constexpr auto fields = std::tuple{
      Field{"id", &BrainDumpItem::id},
      Field{"text", &BrainDumpItem::text},
      Field{"done", &BrainDumpItem::done},
      Field{"description", &BrainDumpItem::description},
      Field{"attachments", &BrainDumpItem::attachments},
      Field{"createdAt", &BrainDumpItem::created_at},
  };
};

// The record and the view of a row share one list of keys.
template <class Card>
constexpr auto card_fields() {
  return std::tuple{
      Field{"id", &Card::id},
      Field{"text", &Card::text},
      Field{"columnName", &Card::column_name},
      Field{"sortOrder", &Card::sort_order},
      Field{"description", &Card::description},
      Field{"attachments", &Card::attachments},
      Field{"createdAt", &Card::created_at},
  };
}

template <>
struct RecordFields<KanbanItem> {
  static constexpr std::string_view name = "KanbanItem";
  static constexpr auto fields = card_fields<KanbanItem>();
};

template <>
struct RecordFields<KanbanItemView> {
  static constexpr std::string_view name = "KanbanItem";
  static constexpr auto fields = card_fields<KanbanItemView>();
};

template <>
struct RecordFields<KanbanBoard> {
  static constexpr std::string_view name = "KanbanBoard";
  static constexpr auto fields = std::tuple{
      Field{kKanbanColumns[0].key, kKanbanColumns[0].cards},
      Field{kKanbanColumns[1].key, kKanbanColumns[1].cards},
      Field{kKanbanColumns[2].key, kKanbanColumns[2].cards},
      Field{kKanbanColumns[3].key, kKanbanColumns[3].cards},
      Field{kKanbanColumns[4].key, kKanbanColumns[4].cards},
  };
};

template <>
struct RecordFields<ArchivedItem> {
  static constexpr std::string_view name = "ArchivedItem";
  static constexpr auto fields = std::tuple{
      Field{"id", &ArchivedItem::id},
      Field{"text", &ArchivedItem::text},
      Field{"description", &ArchivedItem::description},
      Field{"source", &ArchivedItem::source},
      Field{"status", &ArchivedItem::status},
      Field{"deletedAt", &ArchivedItem::deleted_at},
      Field{"createdAt", &ArchivedItem::created_at},
  };
};

template <>
struct RecordFields<CategoryMinutes> {
  static constexpr std::string_view name = "CategoryMinutes";
  static constexpr auto fields = std::tuple{
      Field{"category", &CategoryMinutes::category},
      Field{"minutes", &CategoryMinutes::minutes},
  };
};

template <>
struct RecordFields<DayStats> {
  static constexpr std::string_view name = "DayStats";
  static constexpr auto fields = std::tuple{
      Field{"date", &DayStats::date},
      Field{"totalPriorities", &DayStats::total_priorities},
      Field{"donePriorities", &DayStats::done_priorities},
      Field{"completionRate", &DayStats::completion_rate},
      Field{"timeBlocksCount", &DayStats::time_blocks_count},
      Field{"categoryMinutes", &DayStats::category_minutes},
  };
};

// Calls `visit(field)` for every field of the record, in written order.
template <class Record, class Visit>
constexpr void for_each_field(Visit&& visit) {
  std::apply([&](const auto&... field) { (visit(field), ...); }, RecordFields<Record>::fields);
}

// A record's name and keys, in written order.
struct RecordKeys {
  std::string_view name;
  std::vector<std::string_view> keys;
};

template <class Record>
RecordKeys record_keys() {
  RecordKeys keys{RecordFields<Record>::name, {}};
  for_each_field<Record>([&](const auto& field) { keys.keys.push_back(field.key); });
  return keys;
}

// Every record that crosses to the page, in the order of their definitions.
inline std::vector<RecordKeys> record_key_tables() {
  return {record_keys<Priority>(),      record_keys<TimeBlock>(),    record_keys<BrainDumpItem>(),
          record_keys<KanbanItem>(),    record_keys<KanbanBoard>(),  record_keys<ArchivedItem>(),
          record_keys<CategoryMinutes>(), record_keys<DayStats>()};
}

}  // namespace quelmora
