// A process killed at any moment of a priority save, a block save, a kanban reorder or a
// move between the boards leaves a file that opens and passes its integrity check, every
// unit of work whole or absent, and every day that holds rows in the day index.
//
// The suite runs a slice of kills; QUELMORA_CRASH_KILLS=1000 (or any count) runs more.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

#include "gateway/invoke_handler.h"
#include "store/database.h"
#include "store/queries.h"
#include "support/test_store.h"

namespace quelmora::testing {
namespace {

constexpr int kDefaultKills = 500;
constexpr int kRows = 5;
constexpr const char* kFixedDate = "2026-03-07";
// Each round's new dates come from its own range of day numbers.
constexpr int kDaysPerRound = 4096;
const std::array<std::string, 6> kReadyCards = {"r0", "r1", "r2", "r3", "r4", "r5"};

enum Operation { kOpening, kSaveFixedDay, kSaveNewDay, kSaveBlock, kReorder, kMove, kOperationCount };
const char* const kOperationNames[] = {"opening", "priority save (same day)", "priority save (new day)",
                                       "block save (new day)", "kanban reorder", "move between boards"};

int kills_to_run() {
  const char* wanted = std::getenv("QUELMORA_CRASH_KILLS");
  return wanted != nullptr && std::atoi(wanted) > 0 ? std::atoi(wanted) : kDefaultKills;
}

// Day number n after 2000-01-01 as a date text.
std::string day_text(int n) {
  using namespace std::chrono;
  const year_month_day day{sys_days{year{2000} / January / 1} + days{n}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                static_cast<unsigned>(day.day()));
  return text;
}

// Five rows whose ids and texts all carry `tag`, so a mix of two saves shows.
Json priority_list(const std::string& date, const std::string& tag) {
  Json rows = Json::array();
  for (int k = 0; k < kRows; ++k) {
    rows.push_back({{"id", tag + "-" + std::to_string(k)}, {"text", "list " + tag}, {"done", k % 2 == 1}});
  }
  return {{"date", date}, {"priorities", rows}};
}

Json rotation(int by) {
  Json ids = Json::array();
  for (std::size_t j = 0; j < kReadyCards.size(); ++j) ids.push_back(kReadyCards[(j + by) % kReadyCards.size()]);
  return {{"column", "ready"}, {"ids", ids}};
}

template <class T, class Map>
std::vector<T> rows_of(Connection& conn, const char* sql, Map map) {
  auto rows = query_rows<T>(conn, sql, map);
  return rows ? std::move(rows).value() : std::vector<T>{};
}

std::vector<std::string> texts(Connection& conn, const char* sql) {
  return rows_of<std::string>(conn, sql, [](const Statement& r) { return r.text(0); });
}

[[noreturn]] void work_until_killed(const std::filesystem::path& db_path, int round, volatile int* current) {
  *current = kOpening;
  auto conn = open_database(db_path);
  if (!conn) _exit(3);
  // Where the note that travels between the boards is now, and under which id.
  const auto where =
      texts(*conn, "SELECT 'b' || id FROM brain_dump WHERE text = 'traveller' "
                   "UNION ALL SELECT 'k' || id FROM kanban WHERE text = 'traveller'");
  if (where.size() != 1) _exit(4);
  bool on_kanban = where[0][0] == 'k';
  std::string traveller = where[0].substr(1);
  AppState state(db_path.parent_path(), std::move(conn).value());

  auto run = [&](const char* command, const Json& args) {
    auto reply = invoke_handler(&state, command, args);
    if (!reply || !reply->ok) _exit(5);
    return reply->text;
  };
  for (int i = 0; i < kDaysPerRound; ++i) {
    const int day = round * kDaysPerRound + i;
    const std::string tag = std::to_string(round) + "." + std::to_string(i);
    const auto op = static_cast<Operation>(1 + (round + i) % (kOperationCount - 1));
    *current = op;
    switch (op) {
      case kSaveFixedDay: run("save_priorities", priority_list(kFixedDate, "f" + tag)); break;
      case kSaveNewDay: run("save_priorities", priority_list(day_text(day), "n" + tag)); break;
      case kSaveBlock:
        run("save_time_block", {{"date", day_text(day)},
                                {"block", {{"id", "b" + tag}, {"startSlot", 10}, {"endSlot", 12},
                                           {"title", "회의"}, {"category", "meeting"}}}});
        break;
      case kReorder: run("reorder_kanban_items", rotation(round + i)); break;
      case kMove: {
        const Json moved = Json::parse(on_kanban ? run("kanban_to_brain_dump", {{"id", traveller}})
                                                 : run("brain_dump_to_kanban", {{"id", traveller}}));
        traveller = moved["id"].get<std::string>();
        on_kanban = !on_kanban;
        break;
      }
      default: break;
    }
  }
  _exit(6);  // never reached within a kill's delay
}

struct Findings {
  bool corrupt = false;
  int partial_saves = 0;
  int unindexed_days = 0;
  std::string first;  // what was wrong first, for the failure message

  void partial(const std::string& what) {
    ++partial_saves;
    if (first.empty()) first = what;
  }
};

Findings inspect(const std::filesystem::path& db_path) {
  Findings found;
  auto conn = open_database(db_path);
  if (!conn) {
    found.corrupt = true;
    found.first = "the file does not open: " + db_error_text(std::move(conn).error());
    return found;
  }
  if (texts(*conn, "PRAGMA integrity_check") != std::vector<std::string>{"ok"}) {
    found.corrupt = true;
    found.first = "the integrity check fails";
    return found;
  }

  // Every date holds one whole list: five rows of one save, in its order.
  const auto rows = texts(*conn,
                          "SELECT date || '|' || id || '|' || text || '|' || sort_order || '|' || done "
                          "FROM priorities ORDER BY date, sort_order, id");
  std::map<std::string, std::vector<std::string>> by_date;
  for (const auto& row : rows) by_date[row.substr(0, row.find('|'))].push_back(row);
  for (const auto& [date, list] : by_date) {
    const std::string first_id = list[0].substr(date.size() + 1, list[0].find('|', date.size() + 1) - date.size() - 1);
    const std::string tag = first_id.substr(0, first_id.rfind('-'));
    bool whole = list.size() == kRows;
    for (int k = 0; whole && k < kRows; ++k) {
      whole = list[k] == date + "|" + tag + "-" + std::to_string(k) + "|list " + tag + "|" + std::to_string(k) + "|" +
                             std::to_string(k % 2);
    }
    if (!whole) found.partial("a mixed or partial list on " + date);
  }

  // The ready column holds the six cards at positions 0 to 5 in one of the orders written.
  const auto ready = texts(*conn, "SELECT id || '@' || sort_order FROM kanban WHERE column_name = 'ready' "
                                  "ORDER BY sort_order, id");
  bool one_rotation = false;
  for (std::size_t by = 0; by < kReadyCards.size() && !one_rotation && ready.size() == kReadyCards.size(); ++by) {
    one_rotation = true;
    for (std::size_t j = 0; j < ready.size(); ++j) {
      one_rotation = one_rotation && ready[j] == kReadyCards[(j + by) % kReadyCards.size()] + "@" + std::to_string(j);
    }
  }
  if (!one_rotation) found.partial("a partial reorder of the ready column");

  // The note that travels is on exactly one board.
  const auto traveller = texts(*conn, "SELECT id FROM brain_dump WHERE text = 'traveller' "
                                      "UNION ALL SELECT id FROM kanban WHERE text = 'traveller'");
  if (traveller.size() != 1) found.partial("a move left the note on neither or both boards");

  const auto unindexed = texts(*conn,
                               "SELECT date FROM (SELECT date FROM priorities WHERE text != '' "
                               "UNION SELECT date FROM time_blocks) WHERE date NOT IN (SELECT date FROM day_index)");
  found.unindexed_days = static_cast<int>(unindexed.size());
  if (!unindexed.empty() && found.first.empty()) found.first = "rows but no day index on " + unindexed[0];
  return found;
}

TEST(CrashDuringSave, EveryKillLeavesWholeUnitsOfWorkAndEveryDayIndexed) {
  TempDir dir;
  const auto db_path = dir.path() / "quelmora.db";
  {
    auto conn = open_database(db_path);
    ASSERT_TRUE(conn.ok());
    ASSERT_TRUE(conn->execute_batch("INSERT INTO brain_dump (id, text) VALUES ('t0', 'traveller');"
                                    "INSERT INTO kanban (id, text, column_name, sort_order) VALUES "
                                    "('r0', 'a', 'ready', 0), ('r1', 'b', 'ready', 1), ('r2', 'c', 'ready', 2), "
                                    "('r3', 'd', 'ready', 3), ('r4', 'e', 'ready', 4), ('r5', 'f', 'ready', 5)")
                    .ok());
  }
  // The operation the worker is in, visible to this process after the kill.
  auto* current = static_cast<volatile int*>(
      mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(current, MAP_FAILED);

  const int kills = kills_to_run();
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delay_us(2000, 30000);
  std::array<int, kOperationCount> killed_in{};
  int corrupt_files = 0;
  int partial_saves = 0;
  int unindexed_days = 0;

  int round = 0;
  for (; round < kills; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) work_until_killed(db_path, round, current);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the worker stopped by itself with status " << WEXITSTATUS(status);
    ++killed_in[*current];

    const Findings found = inspect(db_path);
    corrupt_files += found.corrupt ? 1 : 0;
    partial_saves += found.partial_saves;
    unindexed_days += found.unindexed_days;
    if (!found.first.empty()) {
      ADD_FAILURE() << "after kill " << round + 1 << ", during " << kOperationNames[*current] << ": " << found.first;
      ++round;
      break;
    }
  }
  munmap(const_cast<int*>(current), sizeof(int));

  std::string spread;
  for (int op = 0; op < kOperationCount; ++op) {
    spread += std::string(op ? ", " : "") + kOperationNames[op] + " " + std::to_string(killed_in[op]);
  }
  std::printf("crash test: %d kills (%s); %d corrupt files, %d partial saves, %d unindexed days\n", round,
              spread.c_str(), corrupt_files, partial_saves, unindexed_days);
  // Every kind of work was hit, not just the opening of the file.
  for (int op = kSaveFixedDay; op < kOperationCount && round >= 100; ++op) {
    EXPECT_GT(killed_in[op], 0) << kOperationNames[op];
  }
}

}  // namespace
}  // namespace quelmora::testing
