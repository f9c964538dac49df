#pragma once
// The local wall clock as the exports stamp it: the instant in nanoseconds and the local
// time zone's offset from UTC at that instant. Both are replaceable so tests can pin the
// text an export writes.

#include <cstdint>
#include <functional>
#include <string>

namespace quelmora {

// Nanoseconds since 1970-01-01T00:00:00Z.
std::int64_t now_nanos();

// Seconds east of UTC of the local time zone at the given instant (seconds since 1970).
std::int32_t local_utc_offset_seconds(std::int64_t unix_seconds);

// The current local date and time in RFC 3339 form with a numeric offset.
std::string local_rfc3339_now();

// RFC 3339 text of an instant seen at a fixed offset: "2024-03-07T09:05:01+09:00",
// a fraction only when it is not zero (3, 6 or 9 digits, the fewest that hold it exactly),
// and the offset always as a sign, hours and minutes, never as "Z".
std::string format_rfc3339(std::int64_t unix_nanos, std::int32_t offset_seconds);

// Replaces the nanosecond clock until destroyed (tests only).
class ScopedNanoClock {
 public:
  explicit ScopedNanoClock(std::function<std::int64_t()> clock);
  ~ScopedNanoClock();
  ScopedNanoClock(const ScopedNanoClock&) = delete;
  ScopedNanoClock& operator=(const ScopedNanoClock&) = delete;

 private:
  std::function<std::int64_t()> previous_;
};

// Replaces the local time zone's offset until destroyed (tests only).
class ScopedUtcOffset {
 public:
  explicit ScopedUtcOffset(std::function<std::int32_t(std::int64_t)> offset);
  ~ScopedUtcOffset();
  ScopedUtcOffset(const ScopedUtcOffset&) = delete;
  ScopedUtcOffset& operator=(const ScopedUtcOffset&) = delete;

 private:
  std::function<std::int32_t(std::int64_t)> previous_;
};

}  // namespace quelmora
