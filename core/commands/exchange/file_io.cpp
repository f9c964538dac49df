#include "commands/exchange/file_io.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "platform/files.h"
#include "platform/os_error.h"
#include "store/data_files.h"
#include "util/utf8.h"

namespace quelmora {

namespace {

constexpr const char* kNulInPathText = "file name contained an unexpected NUL byte";
constexpr const char* kInvalidUtf8Text = "stream did not contain valid UTF-8";

// A path with a NUL byte would be cut short by the system call and name another file.
bool has_nul(const std::string& path) { return path.find('\0') != std::string::npos; }

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Replacing the database under the open connection would corrupt it, and so would
// replacing SQLite's files beside it; replacing the lock lets a second copy start on the
// same database. Compared by file identity, so a link or another spelling of the path is
// caught; and by name within the data folder, so a file that is not there at this moment
// (a journal, a lock the shell could not create) cannot be planted under its name.
const char* own_file_refusal(const AppState& state, const std::string& target, const struct stat* existing) {
  const auto text_for = [](std::string_view name) {
    return name == kInstanceLockFileName ? kLockTargetText : kDatabaseTargetText;
  };
  struct stat folder {};
  const std::filesystem::path target_path(target);
  const std::filesystem::path target_folder = target_path.has_parent_path() ? target_path.parent_path() : ".";
  struct stat data_folder {};
  const bool in_data_folder = ::stat(target_folder.c_str(), &folder) == 0 &&
                              ::stat(state.data_dir.c_str(), &data_folder) == 0 && same_file(folder, data_folder);
  for (const std::string_view name : kOwnDataFileNames) {
    if (in_data_folder && target_path.filename() == name) return text_for(name);
    struct stat info {};
    const std::filesystem::path own = state.data_dir / name;
    if (existing && ::stat(own.c_str(), &info) == 0 && same_file(info, *existing)) return text_for(name);
  }
  return nullptr;
}

// Whether the folder that would hold `target` lies anywhere inside the data folder: an
// export there could replace an attachment or a file the program is still to write. The
// nearest folder of the target's path that exists is found as the system resolves it
// (links, "..", other spellings), and it and each folder above it, reached through the
// physical "..", are compared with the data folder and its attachments folder by
// identity, so a second mount of either elsewhere is caught too (the way up from a mount
// of the attachments folder alone never passes the data folder).
bool inside_data_folder(const AppState& state, const std::string& target) {
  struct stat data_folder {};
  if (::stat(state.data_dir.c_str(), &data_folder) != 0) return false;
  struct stat attachments_folder {};
  const bool has_attachments =
      ::stat((state.data_dir / kAttachmentsFolderName).c_str(), &attachments_folder) == 0;

  std::filesystem::path nearest = std::filesystem::path(target).parent_path();
  int fd = -1;
  for (;;) {
    fd = ::open(nearest.empty() ? "." : nearest.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || nearest.empty() || nearest == nearest.root_path()) break;
    nearest = nearest.parent_path();
  }
  if (fd < 0) return false;

  // A folder's ".." on the same device and inode is the root. The bound only guards
  // against a file system that never reaches it.
  bool inside = false;
  for (int depth = 0; depth < 4096; ++depth) {
    struct stat folder {};
    if (::fstat(fd, &folder) != 0) break;
    if (same_file(folder, data_folder) || (has_attachments && same_file(folder, attachments_folder))) {
      inside = true;
      break;
    }
    const int parent = ::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat above {};
    if (parent < 0 || ::fstat(parent, &above) != 0 || same_file(above, folder)) {
      if (parent >= 0) ::close(parent);
      break;
    }
    ::close(fd);
    fd = parent;
  }
  ::close(fd);
  return inside;
}

// The file a link points to, so that the export replaces that file and the link stays.
Result<std::string> resolved_target(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), &::free);
  if (!real) return Err{os_error_text(errno)};
  return std::string(real.get());
}

}  // namespace

Result<std::string> read_utf8_file(const std::string& path, std::size_t max_bytes) {
  if (has_nul(path)) return Err{std::string(kNulInPathText)};
  auto file = open_regular_file(path);
  if (!file) return Err{std::move(file).error()};
  if (static_cast<std::size_t>(file->size) > max_bytes) return Err{std::string(kFileTooLargeText)};

  std::string content;
  content.reserve(static_cast<std::size_t>(file->size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(file->fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Err{os_error_text(errno)};
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
    // The file may grow while it is read.
    if (content.size() > max_bytes) return Err{std::string(kFileTooLargeText)};
  }

  if (find_utf8_fault(content)) return Err{std::string(kInvalidUtf8Text)};
  return content;
}

Result<Unit> write_export_file(const AppState& state, const std::string& path, std::string_view content) {
  if (has_nul(path)) return Err{std::string(kNulInPathText)};
  auto target = resolved_target(path);
  if (!target) return Err{std::move(target).error()};

  // A new file gets the usual permissions; a file that is replaced keeps its own.
  mode_t mode = 0666;
  bool keep_mode = false;
  struct stat info {};
  if (::stat(target->c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return Err{os_error_text(EISDIR)};
    if (!S_ISREG(info.st_mode)) return Err{std::string(kNotRegularFileText)};
    if (const char* refused = own_file_refusal(state, *target, &info)) return Err{std::string(refused)};
    if (inside_data_folder(state, *target)) return Err{std::string(kDataFolderTargetText)};
    // The rename would replace a file the user may not write to; refuse as the write would.
    if (::access(target->c_str(), W_OK) != 0) return Err{os_error_text(errno)};
    mode = info.st_mode & 07777;
    keep_mode = true;
  } else if (errno != ENOENT) {
    return Err{os_error_text(errno)};
  } else if (const char* refused = own_file_refusal(state, *target, nullptr)) {
    return Err{std::string(refused)};
  } else if (inside_data_folder(state, *target)) {
    return Err{std::string(kDataFolderTargetText)};
  }

  auto file = ReplacementFile::create(*target, mode, keep_mode);
  if (!file) return Err{std::move(file).error()};
  if (auto written = file->write_all(content); !written) return written;
  return file->commit();
}

}  // namespace quelmora
