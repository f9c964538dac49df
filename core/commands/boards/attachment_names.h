#pragma once
// The names of attached files: how a stored name is made and which names may be opened.

#include <cstdint>
#include <string>
#include <string_view>

#include "util/utf8.h"

namespace quelmora {

// The last name component of a path, as the path rules of this platform find it: empty
// for a path that ends in "..", names only the root, or has no component at all.
std::string source_file_name(std::string_view path);

// The milliseconds in decimal, "_", and the source's own name as text.
std::string stored_attachment_name(std::int64_t millis, std::string_view source_path);

// A name that stays inside the attachments folder: not empty, not "." or "..", and
// without a slash or NUL.
bool is_plain_file_name(std::string_view name);

}  // namespace quelmora
