#pragma once

#include <string>
#include <vector>

#include "records/records.h"
#include "store/app_state.h"

namespace quelmora {

// Per-date statistics of every date in the day index between the two dates, both included.
Result<std::vector<DayStats>> get_stats(AppState& state, const std::string& start_date, const std::string& end_date);

}  // namespace quelmora
