// The day commands through the gateway on ten years of data.

#include "bench_database.h"

namespace quelmora::bench {
namespace {

// Each iteration asks for the next date, oldest first; after index 3649, today, it starts over at
// 0. The 3650 must agree with the default shape's days. Building the date text and JSON counts in
// the measured time.
void BM_get_priorities(benchmark::State& state) {
  auto app = open_bench_database();
  int day = 0;
  timed_loop(state, [&] { invoke_or_fail(state, *app, "get_priorities", Json{{"date", bench_date(day++ % 3650)}}); });
}

void BM_get_incomplete_priorities(benchmark::State& state) {
  auto app = open_bench_database();
  int day = 0;
  timed_loop(state, [&] {
    invoke_or_fail(state, *app, "get_incomplete_priorities", Json{{"date", bench_date(day++ % 3650)}});
  });
}

// Saves under 2099-01-01, beyond the generated dates, so it names none of those the read
// benchmarks walk through.
void BM_save_priorities(benchmark::State& state) {
  auto app = open_bench_database();
  Json rows = Json::array();
  for (int k = 0; k < 5; ++k) rows.push_back(Json{{"id", "bench-p" + std::to_string(k)}, {"text", "할 일"}, {"done", k == 0}});
  int n = 0;
  timed_loop(state, [&] {
    // The running number makes each save of a run differ from the one before.
    rows[0]["text"] = "할 일 " + std::to_string(n++);
    invoke_or_fail(state, *app, "save_priorities", Json{{"date", "2099-01-01"}, {"priorities", rows}});
  });
}

void BM_get_time_blocks(benchmark::State& state) {
  auto app = open_bench_database();
  int day = 0;
  timed_loop(state, [&] { invoke_or_fail(state, *app, "get_time_blocks", Json{{"date", bench_date(day++ % 3650)}}); });
}

void BM_save_time_block(benchmark::State& state) {
  auto app = open_bench_database();
  int n = 0;
  timed_loop(state, [&] {
    // Runs from 0 to 39 and round again, so the block ends at slot 42 at the latest.
    const int start = n++ % 40;
    invoke_or_fail(state, *app, "save_time_block",
                   Json{{"date", "2099-01-01"},
                        {"block", Json{{"id", "bench-b"}, {"startSlot", start}, {"endSlot", start + 3},
                                       {"title", "회의"}, {"category", "meeting"}}}});
  });
}

void BM_delete_time_block(benchmark::State& state) {
  auto app = open_bench_database();
  // The same id goes out every time, so this does not measure removing a fresh row per call.
  timed_loop(state, [&] { invoke_or_fail(state, *app, "delete_time_block", Json{{"id", "absent-block"}}); });
}

void BM_get_dates_with_data(benchmark::State& state) {
  auto app = open_bench_database();
  timed_loop(state, [&] { invoke_or_fail(state, *app, "get_dates_with_data", Json::object()); });
}

BENCHMARK(BM_get_priorities);
BENCHMARK(BM_get_incomplete_priorities);
BENCHMARK(BM_save_priorities);
BENCHMARK(BM_get_time_blocks);
BENCHMARK(BM_save_time_block);
BENCHMARK(BM_delete_time_block);
// Registered last, so by default it runs after the saves above, on the same file.
BENCHMARK(BM_get_dates_with_data);

}  // namespace
}  // namespace quelmora::bench
