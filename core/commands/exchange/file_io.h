#pragma once
// Whole-file reads and writes for import and export. Errors are the system's own text
// ("No such file or directory (os error 2)") or the core's ("Not a regular file");
// callers put their prefix before it.

#include <cstddef>
#include <string>
#include <string_view>

#include "store/app_state.h"
#include "util/result.h"

namespace quelmora {

// A calendar of many years is well below a megabyte; anything far larger is no calendar
// and would only be held in memory whole.
inline constexpr std::size_t kMaxIcsBytes = 16 * 1024 * 1024;
inline constexpr const char* kFileTooLargeText = "File is larger than 16 MiB";
inline constexpr const char* kDatabaseTargetText = "This is the planner's own database file";
inline constexpr const char* kLockTargetText = "This is the planner's own lock file";
inline constexpr const char* kDataFolderTargetText = "This is inside the planner's own data folder";

// The bytes of a regular file of at most `max_bytes` as UTF-8 text; bytes that are not
// UTF-8 fail like an unreadable file.
Result<std::string> read_utf8_file(const std::string& path, std::size_t max_bytes);

// Replaces the file at `path` (after following a link) with `content` in one rename, so
// a failure leaves the earlier file byte for byte. A folder or another kind of file
// there is refused, and so is every file the program keeps in the data folder of
// `state` (the database, SQLite's files beside it, the lock), whether it exists yet or
// not, and every other path inside that folder or below it (the attachments above all).
Result<Unit> write_export_file(const AppState& state, const std::string& path, std::string_view content);

}  // namespace quelmora
