// Placeholder body so the gateway links while the statistics command is being written.
#include "commands/stats/stats_commands.h"

namespace quelmora {
Result<std::vector<DayStats>> get_stats(AppState&, const std::string&, const std::string&) {
  return Err{"not available in this build"};
}
}  // namespace quelmora
