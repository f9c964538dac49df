#include "commands/exchange/file_io.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/os_error.h"
#include "util/utf8.h"

namespace quelmora {

namespace {

constexpr const char* kNulInPathText = "file name contained an unexpected NUL byte";
constexpr const char* kInvalidUtf8Text = "stream did not contain valid UTF-8";
constexpr const char* kWriteZeroText = "failed to write whole buffer";

// A path with a NUL byte would be cut short by the system call and name another file.
bool has_nul(const std::string& path) { return path.find('\0') != std::string::npos; }

}  // namespace

Result<std::string> read_utf8_file(const std::string& path) {
  if (has_nul(path)) return Err{std::string(kNulInPathText)};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Err{os_error_text(errno)};

  std::string content;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return Err{os_error_text(error)};
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);

  if (find_utf8_fault(content)) return Err{std::string(kInvalidUtf8Text)};
  return content;
}

Result<Unit> write_whole_file(const std::string& path, std::string_view content) {
  if (has_nul(path)) return Err{std::string(kNulInPathText)};
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Err{os_error_text(errno)};

  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return Err{os_error_text(error)};
    }
    if (n == 0) {
      ::close(fd);
      return Err{std::string(kWriteZeroText)};
    }
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  // A failing close can be the first report of a write that never reached the disk.
  if (::close(fd) != 0 && errno != EINTR) return Err{os_error_text(errno)};
  return success();
}

}  // namespace quelmora
