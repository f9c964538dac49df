#pragma once
// The small part of iCalendar that the import understands: VEVENT blocks and their
// SUMMARY, DTSTART and DTEND lines, mapped onto one date's slot grid.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "records/records.h"

namespace quelmora {

// The most blocks a day may hold after an import, those it held before counted. The day
// has 46 half-hour slots; no real calendar comes near this, while a day of hundreds of
// thousands of blocks, from one file or from many imports, would be too heavy to load.
inline constexpr std::size_t kMaxImportedEventsPerDay = 1000;

// The slot of a DTSTART/DTEND value on `date`, read from the value's bytes: nothing for
// a value on another date, a date-only value, the hour 3 (outside the grid) or a
// malformed value. No time-zone conversion: the written wall-clock time decides.
std::optional<std::int32_t> ics_time_to_slot(std::string_view value, std::string_view date);

// The blocks of every event in `text` that fits `date`, in the order their events close.
// A title is the event's summary cut to the longest block title the core stores.
// `text` is expected to be UTF-8 (the caller checks); other bytes are read safely all the same.
std::vector<TimeBlock> read_ics_blocks(std::string_view text, std::string_view date);

// `text` without the Unicode White_Space characters at either end.
std::string_view trim_unicode_white_space(std::string_view text);

}  // namespace quelmora
