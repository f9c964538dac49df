#pragma once
// The export document's text: two-blank indentation, "key": value, members of every
// object in ascending byte order of their keys, "[]" for an empty array, raw UTF-8 with
// JSON's escapes, and no line break after the closing brace.

#include <nlohmann/json.hpp>
#include <string>

#include "util/result.h"

namespace quelmora {

// Keys live in a std::map ordered by byte value, so the written order never depends on
// the order in which members were added.
using SortedJson = nlohmann::json;

Result<std::string> to_pretty_json(const SortedJson& document);

}  // namespace quelmora
