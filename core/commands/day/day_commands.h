#pragma once
// A day's priorities and time blocks.

#include <string>
#include <vector>

#include "records/records.h"
#include "store/app_state.h"

namespace quelmora {

inline constexpr const char* kSlotOrderText = "시작 시간이 종료 시간보다 앞서야 합니다";

Result<std::vector<Priority>> get_priorities(AppState& state, const std::string& date);
Result<Unit> save_priorities(AppState& state, const std::string& date, const std::vector<Priority>& priorities);
Result<std::vector<Priority>> get_incomplete_priorities(AppState& state, const std::string& date);

Result<std::vector<TimeBlock>> get_time_blocks(AppState& state, const std::string& date);
Result<Unit> save_time_block(AppState& state, const std::string& date, const TimeBlock& block);
Result<Unit> delete_time_block(AppState& state, const std::string& id);

// Writes `block` under `date` (a known id moves to that date) and records the date for
// the calendar. The caller holds the lock and a transaction around it, so no stop in
// between leaves a block on a day the calendar does not know.
DbStatus store_time_block(Connection& db, const std::string& date, const TimeBlock& block);

}  // namespace quelmora
