#pragma once
// Strict readers for what the page sends. Messages use the common wording of JSON
// readers ("invalid type: integer `3`, expected a string") so the page's console shows
// what arrived and what was wanted.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "records/records.h"
#include "util/result.h"

namespace quelmora {

// Object members keep the order in which they arrived: the first ill-typed field in
// that order is the one reported.
using Json = nlohmann::ordered_json;

// Arrays and objects open at once while an argument text is read, the argument object
// itself counted. Every later step walks a value by recursion (a copy, a comparison, a
// dump), and tens of thousands of levels would run the stack out; no command's
// arguments come near this depth.
inline constexpr std::size_t kMaxArgumentDepth = 512;
inline constexpr const char* kArgumentsNotJsonText = "the arguments are not valid JSON";
inline constexpr const char* kArgumentsTooDeepText = "the arguments are nested more than 512 levels deep";

// Parses an argument object as the page sent it; a text that is not JSON, or that nests
// deeper than kMaxArgumentDepth, answers one of the two texts above. The depth is
// refused while reading, before anything deeper exists in memory. An integer written
// beyond the 64-bit range stays an integer (its digits are kept) instead of becoming a
// floating-point number, so what arrived is described as the integer it is.
Result<Json> parse_arguments(std::string_view text);

// "integer `3`", "floating point `3.5`", "string \"abc\"", "boolean `true`", "null",
// "map", "sequence".
std::string describe_json_value(const Json& value);
std::string invalid_type(const Json& value, std::string_view expected);

Result<std::string> read_string(const Json& value);
Result<bool> read_bool(const Json& value);
Result<std::int32_t> read_i32(const Json& value);
Result<std::vector<std::string>> read_string_list(const Json& value);

Result<Priority> read_priority(const Json& value);
Result<std::vector<Priority>> read_priority_list(const Json& value);
Result<TimeBlock> read_time_block(const Json& value);

}  // namespace quelmora
