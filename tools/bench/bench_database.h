#pragma once
// A database shaped like ten years of daily use, for the benchmarks.

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_data.h"
#include "gateway/invoke_handler.h"
#include "store/app_state.h"

namespace quelmora::bench {

// Builds (once per process and shape) a database file in a temporary folder and opens
// it as the program would. Each caller gets its own AppState over the same file. The
// folders are removed when the process exits; when a database cannot be built the run
// ends there, with status 1, and removes them too.
std::unique_ptr<AppState> open_bench_database(const BenchDatabaseShape& shape = {});

// Runs one command through the gateway and aborts the benchmark on failure.
std::string invoke_or_fail(benchmark::State& state, AppState& app, const std::string& command, const Json& args);

// Times every iteration of `body` and reports the median and 99th percentile in
// microseconds as counters next to the usual mean.
template <class Body>
void timed_loop(benchmark::State& state, Body body);

}  // namespace quelmora::bench

#include "bench_timing.h"
