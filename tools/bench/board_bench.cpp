// The board commands through the gateway on 5,000 cards and 5,000 notes in every status,
// four of them with the long descriptions the window's benchmark opens.

#include "bench_database.h"
#include "platform/clock.h"
#include "store/queries.h"

namespace quelmora::bench {
namespace {

// The boards alone: no day rows, and a file of their own, since these runs change it.
const BenchDatabaseShape kBoards{0, 5000, 5000};

void BM_get_kanban_items(benchmark::State& state) {
  auto app = open_bench_database(kBoards);
  timed_loop(state, [&] { invoke_or_fail(state, *app, "get_kanban_items", Json::object()); });
}

void BM_get_brain_dump_items(benchmark::State& state) {
  auto app = open_bench_database(kBoards);
  timed_loop(state, [&] { invoke_or_fail(state, *app, "get_brain_dump_items", Json::object()); });
}

// After the first call the purge finds nothing more to remove but still runs every time.
void BM_get_trashed_items(benchmark::State& state) {
  auto app = open_bench_database(kBoards);
  timed_loop(state, [&] { invoke_or_fail(state, *app, "get_trashed_items", Json::object()); });
}

// Each call purges 50 expired notes and 50 expired cards, put back outside the timing.
void BM_get_trashed_items_purging_100(benchmark::State& state) {
  auto app = open_bench_database(kBoards);
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      auto conn = app->db.lock();
      Connection& db = **conn;
      (void)db.execute("BEGIN");
      for (int i = 0; i < 50; ++i) {
        const std::string id = "expired-" + std::to_string(round) + "-" + std::to_string(i);
        (void)execute_with(db,
                           "INSERT INTO brain_dump (id, text, status, deleted_at) "
                           "VALUES (?1, 'old', 'deleted', datetime('now', '-40 days'))",
                           id);
        (void)execute_with(db,
                           "INSERT INTO kanban (id, text, column_name, status, deleted_at) "
                           "VALUES (?1, 'old', 'done', 'deleted', datetime('now', '-40 days'))",
                           id);
      }
      (void)db.execute("COMMIT");
    }
    ++round;
    state.ResumeTiming();
    invoke_or_fail(state, *app, "get_trashed_items", Json::object());
  }
}

// One note to the board and back per iteration: two moves, each a transaction.
void BM_move_note_to_kanban_and_back(benchmark::State& state) {
  auto app = open_bench_database(kBoards);
  // Every id comes from its own millisecond, as it would between two user actions; the
  // count goes on across the repeated runs of this function over the same file.
  static std::int64_t millis = 1900000000000;
  ScopedClock clock([] { return millis++; });
  // A failed call has skipped the run with its reason and answers nothing to parse.
  const std::string added = invoke_or_fail(state, *app, "add_brain_dump_item", Json{{"text", "이동 메모"}});
  if (added.empty()) return;
  std::string id = Json::parse(added)["id"];
  timed_loop(state, [&] {
    const std::string card =
        invoke_or_fail(state, *app, "brain_dump_to_kanban", Json{{"id", id}, {"targetColumn", "inProgress"}});
    if (card.empty()) return;
    const std::string note = invoke_or_fail(state, *app, "kanban_to_brain_dump", Json{{"id", Json::parse(card)["id"]}});
    if (note.empty()) return;
    id = Json::parse(note)["id"];
  });
}

BENCHMARK(BM_get_kanban_items);
BENCHMARK(BM_get_brain_dump_items);
BENCHMARK(BM_get_trashed_items);
BENCHMARK(BM_get_trashed_items_purging_100);
BENCHMARK(BM_move_note_to_kanban_and_back);

}  // namespace
}  // namespace quelmora::bench
