#pragma once
// Whole-file reads and writes for import and export. Errors are the system's own text
// ("No such file or directory (os error 2)"); callers put their prefix before it.

#include <string>
#include <string_view>

#include "util/result.h"

namespace quelmora {

// The file's bytes as UTF-8 text; bytes that are not UTF-8 fail like an unreadable file.
Result<std::string> read_utf8_file(const std::string& path);

// Creates the file or replaces its whole content with `content`, at exactly `path`.
Result<Unit> write_whole_file(const std::string& path, std::string_view content);

}  // namespace quelmora
