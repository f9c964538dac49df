#pragma once
// Ids of brain-dump notes and kanban cards.

#include <cstdint>
#include <string>

namespace quelmora {

// The hexadecimal millisecond count followed by the hexadecimal of one 32-bit LCG step
// seeded with its low 32 bits. The suffix depends on the milliseconds alone, so two ids
// made within one millisecond are equal: the second insert then meets the primary key.
std::string id_for_millis(std::uint64_t millis);

// An id for the current time of the core's clock. A clock before 1970 counts as 1970.
std::string generate_id();

}  // namespace quelmora
