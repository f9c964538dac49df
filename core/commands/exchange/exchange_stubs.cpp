// Placeholder bodies so the gateway links while import and export are being written.
#include "commands/exchange/exchange_commands.h"

namespace quelmora {
Result<std::vector<TimeBlock>> import_ics(const std::string&, const std::string&) { return Err{"not available in this build"}; }
Result<Unit> export_json(AppState&, const std::string&) { return Err{"not available in this build"}; }
Result<Unit> export_csv(AppState&, const std::string&) { return Err{"not available in this build"}; }
}  // namespace quelmora
