#pragma once
// The wall clock as the core reads it, replaceable so tests can fix the time.

#include <cstdint>
#include <functional>

namespace quelmora {

// Milliseconds since 1970-01-01T00:00:00Z.
std::int64_t now_millis();

// Replaces the clock until the returned guard is destroyed (tests only).
class ScopedClock {
 public:
  explicit ScopedClock(std::function<std::int64_t()> clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  std::function<std::int64_t()> previous_;
};

}  // namespace quelmora
