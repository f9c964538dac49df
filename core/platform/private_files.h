#pragma once
// A planner is personal data: the folders the program keeps it in are the user's alone
// (0700) and so is every file it writes there (0600), whatever the umask says. Folders
// and files made by earlier versions with wider modes lose the group's and others'
// access when the program meets them, as long as they are the user's own.

#include <sys/types.h>

#include <filesystem>

#include "util/result.h"

namespace quelmora {

inline constexpr mode_t kPrivateFolderMode = 0700;
inline constexpr mode_t kPrivateFileMode = 0600;

// Creates `folder` as the user's alone (the folders above it, when missing, the usual
// way) or, when it exists, takes the group's and others' access from it. A link in its
// place is followed for the check and left as the user set it. Answers the system's
// error text when the folder can neither be made nor found.
Result<Unit> make_private_folder(const std::filesystem::path& folder);

// Takes the group's and others' access from an existing file or folder of the user's.
// Links, other users' files and missing paths are left alone; a failure changes nothing.
void remove_shared_access(const std::filesystem::path& path);

// Creates an empty file of the user's alone at `path` when nothing is there (a link is
// not followed); answers whether it made one.
bool create_private_file(const std::filesystem::path& path);

}  // namespace quelmora
