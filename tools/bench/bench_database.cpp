#include "bench_database.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <system_error>
#include <tuple>

#include "bench_folder.h"
#include "store/database.h"

namespace quelmora::bench {

namespace {

// The databases of this process, one per shape, each built once in a folder of its own.
// The folders go when the process exits, also through give_up below.
struct BuiltDatabases {
  std::mutex mutex;
  std::map<std::tuple<int, int, int>, std::unique_ptr<BenchFolder>> folders;
};

// Ends the run when no database can be had. exit, not abort, so the owners of the folders
// made so far (this shape's among them) still remove them on the way out.
[[noreturn]] void give_up(std::unique_lock<std::mutex>& lock, const std::string& why) {
  std::fprintf(stderr, "bench database: %s\n", why.c_str());
  lock.unlock();
  std::exit(1);
}

}  // namespace

std::unique_ptr<AppState> open_bench_database(const BenchDatabaseShape& shape) {
  static BuiltDatabases built;
  std::unique_lock<std::mutex> lock(built.mutex);
  const auto key = std::make_tuple(shape.days, shape.cards, shape.notes);
  auto it = built.folders.find(key);
  if (it == built.folders.end()) {
    try {
      it = built.folders.emplace(key, std::make_unique<BenchFolder>()).first;
    } catch (const std::exception& error) {
      give_up(lock, error.what());
    }
    const auto& dir = it->second->path();
    std::error_code ec;
    std::filesystem::create_directories(dir / "attachments", ec);
    if (ec) give_up(lock, "cannot create " + (dir / "attachments").string() + ": " + ec.message());
    auto conn = open_database(dir / "quelmora.db");
    if (!conn) give_up(lock, db_error_text(std::move(conn).error()));
    if (auto filled = fill_bench_database(*conn, shape); !filled) give_up(lock, db_error_text(std::move(filled).error()));
  }
  const auto& dir = it->second->path();
  auto conn = open_database(dir / "quelmora.db");
  if (!conn) give_up(lock, db_error_text(std::move(conn).error()));
  return std::make_unique<AppState>(dir, std::move(conn).value());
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
