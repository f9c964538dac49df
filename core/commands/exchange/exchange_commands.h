#pragma once
// Calendar import and data export.

#include <string>
#include <string_view>
#include <vector>

#include "records/records.h"
#include "store/app_state.h"

namespace quelmora {

// Reads the events of an ICS file that fall on `date` as time blocks and stores them all
// under that date in one transaction, or none; answers the stored blocks.
Result<std::vector<TimeBlock>> import_ics(AppState& state, const std::string& path, const std::string& date);
Result<Unit> export_json(AppState& state, const std::string& path);
Result<Unit> export_csv(AppState& state, const std::string& path);

// A text field of the CSV export with every quotation mark doubled; the caller encloses it.
std::string csv_quote(std::string_view text);

}  // namespace quelmora
