#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/os_error.h"

namespace quelmora {

namespace {

Result<Unit> os_failure(int error) { return Err{os_error_text(error)}; }

// Refuses what is not an ordinary file, the same way before and after the open.
Result<Unit> check_regular(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return os_failure(EISDIR);
  if (!S_ISREG(info.st_mode)) return Err{std::string(kNotRegularFileText)};
  return success();
}

constexpr std::string_view kTemporaryPrefix = ".quelmora-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kTemporaryDigits = 16;

// Unpredictable enough that two programs, or two calls within one clock tick, never
// pick the same name; O_EXCL settles the rare clash.
std::string temporary_name() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  char name[32];
  std::snprintf(name, sizeof name, ".quelmora-%016llx.tmp", static_cast<unsigned long long>(random()));
  return name;
}

// Makes a rename durable: until the folder itself is flushed, a power cut may bring back
// the old entry. Folders that cannot be flushed on some file systems are no error.
void flush_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

bool is_replacement_temporary_name(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + kTemporaryDigits + kTemporarySuffix.size()) return false;
  if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) return false;
  const std::string_view digits = name.substr(kTemporaryPrefix.size(), kTemporaryDigits);
  return std::all_of(digits.begin(), digits.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

int remove_leftover_temporary_files(const std::filesystem::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!is_replacement_temporary_name(it->path().filename().string())) continue;
    // Never follows a link: only the program's own kind of file goes.
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

int UniqueFd::close() {
  if (fd_ < 0) return 0;
  const int result = ::close(fd_);
  fd_ = -1;
  // After EINTR the descriptor is gone on Linux and the data was handed on.
  return result != 0 && errno != EINTR ? errno : 0;
}

Result<RegularFile> open_regular_file(const std::string& path) {
  if (path.find('\0') != std::string::npos) return Err{os_error_text(EINVAL)};
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return Err{os_error_text(errno)};
  if (auto regular = check_regular(info); !regular) return Err{std::move(regular).error()};

  // O_NONBLOCK: should a pipe have taken the file's place, the open answers instead of
  // waiting for a writer. O_NOCTTY: a terminal never becomes the program's own.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return Err{os_error_text(errno)};
  if (::fstat(fd.get(), &info) != 0) return Err{os_error_text(errno)};
  if (auto regular = check_regular(info); !regular) return Err{std::move(regular).error()};
  // Reads of a regular file never wait anyway; plain blocking reads keep the loops simple.
  if (const int flags = ::fcntl(fd.get(), F_GETFL); flags >= 0) (void)::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  return RegularFile{std::move(fd), info.st_size};
}

Result<ReplacementFile> ReplacementFile::create(const std::filesystem::path& target, mode_t mode, bool exact) {
  const std::filesystem::path folder = target.parent_path();
  for (int attempt = 0;; ++attempt) {
    std::filesystem::path temporary = folder / temporary_name();
    UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (fd.get() < 0) {
      if (errno == EEXIST && attempt < 16) continue;
      return Err{os_error_text(errno)};
    }
    ReplacementFile file(std::move(fd), std::move(temporary), target);
    if (exact && ::fchmod(file.fd(), mode) != 0) return Err{os_error_text(errno)};
    return file;
  }
}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : fd_(std::move(other.fd_)),
      temporary_(std::move(other.temporary_)),
      target_(std::move(other.target_)),
      committed_(other.committed_) {
  // The moved-from object must not remove the file it no longer owns.
  other.committed_ = true;
}

ReplacementFile::~ReplacementFile() {
  if (committed_) return;
  fd_.close();
  (void)::unlink(temporary_.c_str());
}

Result<Unit> ReplacementFile::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_.get(), bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return os_failure(errno);
    }
    // A write that takes nothing would loop for ever; the disk gives no room.
    if (n == 0) return os_failure(ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return success();
}

Result<Unit> ReplacementFile::commit() {
  // Flushed before the rename, or a crash could leave the new name on empty blocks.
  if (::fsync(fd_.get()) != 0) return os_failure(errno);
  if (const int closed = fd_.close(); closed != 0) return os_failure(closed);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return os_failure(errno);
  committed_ = true;
  flush_folder(target_.parent_path());
  return success();
}

}  // namespace quelmora
