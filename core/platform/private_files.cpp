/*
 * Creates folders and files with owner-only modes and narrows existing ones. Creation is tried
 * first and its result tells whether something was already there, so no gap opens between a check
 * and the creation.
 */
#include "platform/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os_error.h"

namespace quelmora {

Result<Unit> make_private_folder(const std::filesystem::path& folder) {
  // With a trailing slash parent_path() is the folder itself, which create_directories would make
  // with the wider default mode.
  if (const auto parent = folder.parent_path(); !parent.empty() && folder.has_filename()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) return Err{os_error_text(ec)};
  }
  if (::mkdir(folder.c_str(), kPrivateFolderMode) == 0) {
    // mkdir leaves out what the umask says; the folder must be exactly the user's.
    if (::chmod(folder.c_str(), kPrivateFolderMode) != 0) return Err{os_error_text(errno)};
    return success();
  }
  if (errno != EEXIST) return Err{os_error_text(errno)};
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return Err{os_error_text(errno)};
  if (!S_ISDIR(info.st_mode)) return Err{os_error_text(ENOTDIR)};
  remove_shared_access(folder);
  return success();
}

void remove_shared_access(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return;
  if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return;
  // Clears only the group's and others' bits: 0755 becomes 0700, and 02750 keeps its set-group-ID
  // bit as 02700.
  if (info.st_uid != ::geteuid() || (info.st_mode & 077) == 0) return;
  (void)::chmod(path.c_str(), info.st_mode & 07700);
}

bool create_private_file(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFileMode);
  if (fd < 0) return false;
  (void)::fchmod(fd, kPrivateFileMode);
  ::close(fd);
  return true;
}

}  // namespace quelmora
