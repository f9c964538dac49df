/*
 * Answers the dates recorded in day_index, which saving priorities or time blocks fills, as texts
 * in the order the query sorts them.
 */
#include "commands/calendar/calendar_commands.h"
#include "store/queries.h"
#include "store/with_connection.h"

namespace quelmora {

Result<std::vector<std::string>> get_dates_with_data(AppState& state) {
  return with_connection(state, [](Connection& db) {
    return query_rows<std::string>(db, "SELECT date FROM day_index ORDER BY date",
                                   [](const Statement& row) { return row.text(0); });
  });
}

}  // namespace quelmora
