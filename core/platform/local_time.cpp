/*
 * Turns an instant in Unix nanoseconds into RFC 3339 text by integer arithmetic.
 * local_rfc3339_now() reads the clock once, looks up the offset for that same instant and passes
 * both to format_rfc3339(), whose result depends on its arguments alone. The clock and the offset
 * each have an override slot shared by the whole process. A guard keeps the previous value and
 * puts it back when destroyed, so nested guards must end in reverse order.
 */
#include "platform/local_time.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace quelmora {

namespace {

std::function<std::int64_t()>& nano_clock_override() {
  static std::function<std::int64_t()> clock;
  return clock;
}

std::function<std::int32_t(std::int64_t)>& offset_override() {
  static std::function<std::int32_t(std::int64_t)> offset;
  return offset;
}

// Rounds towards minus infinity where C++ division rounds towards zero, so instants before 1970
// keep a non-negative remainder: -1 ns gives second -1 and fraction 999999999, not second 0 and
// fraction -1. The divisor must not be 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

struct CivilDate {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's civil_from_days).
CivilDate civil_from_days(std::int64_t days) {
  // Counts from 0000-03-01, so that a leap day falls at the end of its year and one formula fits
  // the month lengths. Day 0 becomes 719468: era 4, day of era 135080, year of era 369, day of
  // year 306, mp 10, hence 1970-01-01.
  days += 719468;
  const std::int64_t era = floor_div(days, 146097);
  const auto doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned day = doy - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

}  // namespace

std::int64_t now_nanos() {
  if (const auto& clock = nano_clock_override()) return clock();
  using namespace std::chrono;
  return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

std::int32_t local_utc_offset_seconds(std::int64_t unix_seconds) {
  if (const auto& offset = offset_override()) return offset(unix_seconds);
  const auto t = static_cast<time_t>(unix_seconds);
  struct tm local {};
  // A time that cannot be converted counts as UTC, offset 0.
  if (localtime_r(&t, &local) == nullptr) return 0;
  return static_cast<std::int32_t>(local.tm_gmtoff);
}

std::string local_rfc3339_now() {
  const std::int64_t nanos = now_nanos();
  return format_rfc3339(nanos, local_utc_offset_seconds(floor_div(nanos, 1'000'000'000)));
}

std::string format_rfc3339(std::int64_t unix_nanos, std::int32_t offset_seconds) {
  const std::int64_t seconds = floor_div(unix_nanos, 1'000'000'000);
  const auto fraction = static_cast<std::int32_t>(unix_nanos - seconds * 1'000'000'000);
  const std::int64_t local = seconds + offset_seconds;
  const std::int64_t days = floor_div(local, 86400);
  const auto second_of_day = static_cast<std::int32_t>(local - days * 86400);
  const CivilDate date = civil_from_days(days);

  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02d:%02d:%02d", static_cast<long long>(date.year),
                        date.month, date.day, second_of_day / 3600, second_of_day / 60 % 60, second_of_day % 60);
  std::string text(buffer, static_cast<std::size_t>(n));

  if (fraction != 0) {
    // 120000000 ns is printed as ".120" and 5000 ns as ".000005", but 1500 ns needs all nine
    // digits, ".000001500".
    if (fraction % 1'000'000 == 0) {
      n = std::snprintf(buffer, sizeof buffer, ".%03d", fraction / 1'000'000);
    } else if (fraction % 1'000 == 0) {
      n = std::snprintf(buffer, sizeof buffer, ".%06d", fraction / 1'000);
    } else {
      n = std::snprintf(buffer, sizeof buffer, ".%09d", fraction);
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }

  // The sign is printed separately, so hours and minutes come from the absolute value: -12600
  // gives 210 minutes, "-03:30".
  const int offset_minutes = std::abs(offset_seconds) / 60;
  n = std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", offset_seconds < 0 ? '-' : '+', offset_minutes / 60,
                    offset_minutes % 60);
  text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

ScopedNanoClock::ScopedNanoClock(std::function<std::int64_t()> clock) : previous_(std::move(nano_clock_override())) {
  nano_clock_override() = std::move(clock);
}

ScopedNanoClock::~ScopedNanoClock() { nano_clock_override() = std::move(previous_); }

ScopedUtcOffset::ScopedUtcOffset(std::function<std::int32_t(std::int64_t)> offset)
    : previous_(std::move(offset_override())) {
  offset_override() = std::move(offset);
}

ScopedUtcOffset::~ScopedUtcOffset() { offset_override() = std::move(previous_); }

}  // namespace quelmora
