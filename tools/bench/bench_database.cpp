#include "bench_database.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "store/database.h"

namespace quelmora::bench {

namespace {

void must(DbStatus status) {
  if (!status) {
    std::fprintf(stderr, "bench database: %s\n", db_error_text(std::move(status).error()).c_str());
    std::abort();
  }
}

}  // namespace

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
    must(fill_bench_database(*conn, shape));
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
