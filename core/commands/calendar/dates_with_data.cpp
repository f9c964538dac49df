#include "commands/calendar/calendar_commands.h"
#include "store/sqlite.h"

namespace quelmora {

Result<std::vector<std::string>> get_dates_with_data(AppState& state) {
  auto conn = state.db.lock();
  if (!conn) return Err{std::move(conn).error()};
  auto rows = query_rows<std::string>(**conn, "SELECT date FROM day_index ORDER BY date",
                                      [](const Statement& row) { return row.text(0); });
  if (!rows) return Err{db_error_text(std::move(rows).error())};
  return std::move(rows).value();
}

}  // namespace quelmora
