// Attached files live as copies in the attachments folder under a stored name made at
// copy time: the milliseconds, "_" and the source file's own name. These two commands use
// only the data folder and never take the connection's lock.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "commands/boards/attachment_names.h"
#include "commands/boards/board_commands.h"
#include "platform/clock.h"
#include "platform/default_program.h"
#include "platform/os_error.h"

namespace quelmora {

namespace {

inline constexpr const char* kFileNotFoundText = "File not found";

// Closes a descriptor however the copy ends.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closing can report a late write failure, so the copy checks it.
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

struct CopyOutcome {
  int error = 0;              // 0 or the errno of the first failure
  bool target_opened = false;  // whether the target may now hold a partial copy
};

// Copies the whole file, replacing a file of the target's name.
CopyOutcome copy_whole_file(const std::string& source, const std::string& target) {
  FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return {errno};
  struct stat info {};
  if (::fstat(in.get(), &info) != 0) return {errno};
  if (S_ISDIR(info.st_mode)) return {EISDIR};
  // A pipe or a device would never end or is no file to keep.
  if (!S_ISREG(info.st_mode)) return {EINVAL};

  // O_NOFOLLOW: a link placed in the folder must not carry the copy to a file elsewhere.
  FileDescriptor out(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                            info.st_mode & 0777));
  if (out.get() < 0) return {errno};

  std::vector<char> buffer(1 << 18);
  for (;;) {
    const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return {errno, true};
    }
    if (got == 0) break;
    for (ssize_t written = 0; written < got;) {
      const ssize_t put = ::write(out.get(), buffer.data() + written, static_cast<std::size_t>(got - written));
      if (put < 0) {
        if (errno == EINTR) continue;
        return {errno, true};
      }
      written += put;
    }
  }
  if (out.close() != 0) return {errno, true};
  return {};
}

}  // namespace

Result<std::string> attach_file(AppState& state, const std::string& source_path) {
  const std::filesystem::path folder = state.data_dir / "attachments";
  std::error_code created;
  std::filesystem::create_directories(folder, created);
  if (created) return Err{os_error_text(created)};

  // The system would read the path only up to a NUL and copy some other file.
  if (source_path.find('\0') != std::string::npos) return Err{os_error_text(EINVAL)};

  const std::int64_t now = now_millis();
  const std::string stored = stored_attachment_name(now < 0 ? 0 : now, source_path);
  const std::filesystem::path target = folder / stored;

  if (const CopyOutcome copied = copy_whole_file(source_path, target.string()); copied.error != 0) {
    // A half-written copy is named by no list and would only look like a good one.
    if (copied.target_opened) {
      std::error_code ignored;
      std::filesystem::remove(target, ignored);
    }
    return Err{os_error_text(copied.error)};
  }
  return stored;
}

Result<Unit> open_attachment(AppState& state, const std::string& filename) {
  // Only a name inside the attachments folder is opened, never a path.
  if (!is_plain_file_name(filename)) return Err{std::string(kFileNotFoundText)};

  std::filesystem::path path = state.data_dir / "attachments" / filename;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return Err{std::string(kFileNotFoundText)};

  std::error_code unresolved;
  if (auto full = std::filesystem::absolute(path, unresolved); !unresolved) path = std::move(full);
  return open_with_default_program(path);
}

}  // namespace quelmora
