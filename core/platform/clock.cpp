/*
 * Reads the system clock in milliseconds unless a guard has put a replacement in the shared slot;
 * each guard restores what it found there, so nested guards must end in reverse order.
 */
#include "platform/clock.h"

#include <chrono>

namespace quelmora {

namespace {

std::function<std::int64_t()>& clock_override() {
  static std::function<std::int64_t()> clock;
  return clock;
}

}  // namespace

std::int64_t now_millis() {
  if (const auto& clock = clock_override()) return clock();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

ScopedClock::ScopedClock(std::function<std::int64_t()> clock) : previous_(std::move(clock_override())) {
  clock_override() = std::move(clock);
}

ScopedClock::~ScopedClock() { clock_override() = std::move(previous_); }

}  // namespace quelmora
