#pragma once

#include <string>
#include <vector>

#include "store/app_state.h"

namespace quelmora {

// Every date that has held data, in calendar order.
Result<std::vector<std::string>> get_dates_with_data(AppState& state);

}  // namespace quelmora
