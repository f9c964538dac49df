#include "bench_database.h"

#include <map>
#include <mutex>

#include "store/database.h"

namespace quelmora::bench {

namespace {

const char* kCategories[] = {"work", "meeting", "personal", "study", "health", "etc"};
const char* kColumns[] = {"backlog", "ready", "inProgress", "review", "done"};
const char* kStatuses[] = {"active", "active", "active", "archived", "deleted"};

void must(DbStatus status) {
  if (!status) {
    std::fprintf(stderr, "bench database: %s\n", db_error_text(std::move(status).error()).c_str());
    std::abort();
  }
}

void fill(Connection& db, const BenchDatabaseShape& shape) {
  must(db.execute("BEGIN"));
  for (int day = 0; day < shape.days; ++day) {
    const std::string date = bench_date(day);
    for (int k = 0; k < 5; ++k) {
      must(execute_with(db, "INSERT INTO priorities (id, date, sort_order, text, done) VALUES (?1, ?2, ?3, ?4, ?5)",
                        "p" + std::to_string(day) + "-" + std::to_string(k), date, k,
                        "우선순위 " + std::to_string(k + 1), (day + k) % 2));
    }
    for (int k = 0; k < 10; ++k) {
      must(execute_with(db,
                        "INSERT INTO time_blocks (id, date, start_slot, end_slot, title, category) "
                        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                        "b" + std::to_string(day) + "-" + std::to_string(k), date, k * 4, k * 4 + 2,
                        "일정 " + std::to_string(k), kCategories[(day + k) % 6]));
    }
    must(execute_with(db, "INSERT INTO day_index (date) VALUES (?)", date));
  }
  for (int i = 0; i < shape.cards; ++i) {
    const bool trashed = std::string(kStatuses[i % 5]) == "deleted";
    must(execute_with(db,
                      "INSERT INTO kanban (id, text, column_name, sort_order, description, status, deleted_at, "
                      "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, CASE WHEN ?7 THEN datetime('now', ?8) END, "
                      "datetime('now', ?9))",
                      "k" + std::to_string(i), "카드 " + std::to_string(i), kColumns[i % 5], i / 5,
                      "## 설명\n- 항목", kStatuses[i % 5], trashed ? 1 : 0,
                      "-" + std::to_string(i % 60) + " days", "-" + std::to_string(i % 400) + " days"));
  }
  for (int i = 0; i < shape.notes; ++i) {
    const bool trashed = std::string(kStatuses[i % 5]) == "deleted";
    must(execute_with(db,
                      "INSERT INTO brain_dump (id, text, done, description, status, deleted_at, created_at) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, CASE WHEN ?6 THEN datetime('now', ?7) END, datetime('now', ?8))",
                      "n" + std::to_string(i), "메모 " + std::to_string(i), i % 2, "", kStatuses[i % 5],
                      trashed ? 1 : 0, "-" + std::to_string(i % 60) + " days", "-" + std::to_string(i % 400) + " days"));
  }
  must(db.execute("COMMIT"));
}

}  // namespace

std::string bench_date(int index) {
  // Civil date from a day count (Howard Hinnant's algorithm), starting at 2016-01-01.
  int z = 16801 + index + 719468;  // days since 1970-01-01 of 2016-01-01 is 16801
  const int era = z / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int y = yoe + era * 400;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
  return text;
}

std::unique_ptr<AppState> open_bench_database(const BenchDatabaseShape& shape) {
  static std::mutex mutex;
  static std::map<std::tuple<int, int, int>, std::filesystem::path> built;
  std::lock_guard<std::mutex> lock(mutex);
  const auto key = std::make_tuple(shape.days, shape.cards, shape.notes);
  auto it = built.find(key);
  if (it == built.end()) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("quelmora-bench-" + std::to_string(::getpid()) + "-" + std::to_string(built.size()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "attachments");
    auto conn = open_database(dir / "quelmora.db");
    if (!conn) std::abort();
    fill(*conn, shape);
    it = built.emplace(key, dir).first;
  }
  auto conn = open_database(it->second / "quelmora.db");
  if (!conn) std::abort();
  return std::make_unique<AppState>(it->second, std::move(conn).value());
}

std::string invoke_or_fail(benchmark::State& state, AppState& app, const std::string& command, const Json& args) {
  auto reply = invoke_handler(&app, command, args);
  if (!reply || !reply->ok) {
    state.SkipWithError((command + ": " + (reply ? reply->text : "not handled")).c_str());
    return {};
  }
  return reply->text;
}

}  // namespace quelmora::bench
