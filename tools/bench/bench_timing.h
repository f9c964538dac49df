/*
 * Clocks every call of the body separately and sorts the samples, since percentiles cannot be had
 * from a total time.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace quelmora::bench {

template <class Body>
void timed_loop(benchmark::State& state, Body body) {
  std::vector<double> micros;
  micros.reserve(4096);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    body();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  // A run skipped before its loop leaves no samples, and size() - 1 below would wrap around.
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  // Of 150 samples, 0.99 picks index 148 (148.5 cut down).
  const auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * micros.size()))]; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
}

}  // namespace quelmora::bench
