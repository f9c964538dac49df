/*
 * Builds row ids from the clock by joining two hexadecimal numbers, the second computed from the
 * first.
 */
#include "commands/boards/generate_id.h"

#include <cstdio>

#include "platform/clock.h"

namespace quelmora {

std::string id_for_millis(std::uint64_t millis) {
  const std::uint32_t seed = static_cast<std::uint32_t>(millis);
  const std::uint32_t step = seed * 1103515245u + 12345u;  // unsigned: wraps modulo 2^32
  char buffer[32];
  // No padding: 0 gives "0" and 12345 as "3039", so "03039". At most 16 + 8 digits fit the buffer.
  const int length = std::snprintf(buffer, sizeof buffer, "%llx%x", static_cast<unsigned long long>(millis),
                                   static_cast<unsigned>(step));
  return std::string(buffer, static_cast<std::size_t>(length));
}

std::string generate_id() {
  const std::int64_t now = now_millis();
  return id_for_millis(now < 0 ? 0 : static_cast<std::uint64_t>(now));
}

}  // namespace quelmora
