// Statistics and the two exports through the gateway on ten years of data
// (3,650 dates with 5 priorities and 10 blocks each, 5,000 cards, 5,000 notes).
//
// peak_rss_mb is the process's peak resident size when the benchmark ends; run one
// benchmark per process (--benchmark_filter) to read it as that command's peak.

#include <sys/resource.h>

#include <filesystem>
#include <system_error>

#include "bench_database.h"
#include "bench_folder.h"

namespace quelmora::bench {
namespace {

void report_peak_memory(benchmark::State& state) {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

void stats_over(benchmark::State& state, int days) {
  auto app = open_bench_database();
  int first = 0;
  timed_loop(state, [&] {
    const int start = first;
    first = (first + days) % (3650 - days);
    invoke_or_fail(state, *app, "get_stats",
                   Json{{"startDate", bench_date(start)}, {"endDate", bench_date(start + days - 1)}});
  });
  report_peak_memory(state);
}

void BM_get_stats_month(benchmark::State& state) { stats_over(state, 30); }
void BM_get_stats_year(benchmark::State& state) { stats_over(state, 365); }

void export_to_file(benchmark::State& state, const char* command, const char* file_name) {
  auto app = open_bench_database();
  const BenchFolder out("quelmora-bench-export-");
  const auto path = out.path() / file_name;
  timed_loop(state, [&] { invoke_or_fail(state, *app, command, Json{{"path", path.string()}}); });
  // A failed export has been reported (the run is skipped) and may have written nothing.
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(path, ec);
  if (!ec) state.counters["file_mb"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  report_peak_memory(state);
}

void BM_export_json(benchmark::State& state) { export_to_file(state, "export_json", "export.json"); }
void BM_export_csv(benchmark::State& state) { export_to_file(state, "export_csv", "export.csv"); }

BENCHMARK(BM_get_stats_month)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_get_stats_year)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_export_json)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_export_csv)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quelmora::bench
