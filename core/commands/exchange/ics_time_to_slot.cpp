/*
 * Maps a calendar timestamp such as 20240315T143000 to a half-hour slot of one day, or to nothing.
 * The value is checked for length and ASCII first, then its date digits are matched against the
 * wanted date, and only then are hour and minute read and placed on a grid that starts at 04:00.
 */
#include "commands/exchange/ics_reader.h"

namespace quelmora {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Two characters read as a signed decimal number: two digits, or a sign and one digit.
std::optional<std::int32_t> two_char_number(char first, char second) {
  if (!is_digit(second)) return std::nullopt;
  if (is_digit(first)) return (first - '0') * 10 + (second - '0');
  if (first == '+') return second - '0';
  if (first == '-') return -(second - '0');
  return std::nullopt;
}

// Position of an hour in the grid's hour table 4, 5, ..., 23, 0, 1, 2.
std::optional<std::int32_t> hour_position(std::int32_t hour) {
  if (hour >= 4 && hour <= 23) return hour - 4;
  if (hour >= 0 && hour <= 2) return 20 + hour;
  return std::nullopt;
}

}  // namespace

std::optional<std::int32_t> ics_time_to_slot(std::string_view value, std::string_view date) {
  while (!value.empty() && value.back() == 'Z') value.remove_suffix(1);
  if (value.size() < 15) return std::nullopt;
  for (std::size_t i = 0; i < 13; ++i) {
    if (static_cast<unsigned char>(value[i]) >= 0x80) return std::nullopt;
  }

  if (date.size() != 10 || value.substr(0, 4) != date.substr(0, 4) || date[4] != '-' ||
      value.substr(4, 2) != date.substr(5, 2) || date[7] != '-' || value.substr(6, 2) != date.substr(8, 2)) {
    return std::nullopt;
  }

  const auto hour = two_char_number(value[9], value[10]);
  const auto minute = two_char_number(value[11], value[12]);
  if (!hour || !minute) return std::nullopt;
  const auto position = hour_position(*hour);
  if (!position) return std::nullopt;
  // Two slots per hour: 14:30 has position 10 and gives 10 * 2 + 1 = 21; 02:30 gives 22 * 2 + 1 =
  // 45, the last slot.
  return *position * 2 + (*minute >= 30 ? 1 : 0);
}

}  // namespace quelmora
