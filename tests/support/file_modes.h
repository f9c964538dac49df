#pragma once
// The permission bits of real files, and a umask set for the length of a test.

#include <sys/stat.h>

#include <filesystem>

namespace quelmora::testing {

// The permission bits (with set-id and sticky bits) of `path` itself, not of a link's
// target; -1 when it cannot be read.
inline int mode_of(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return -1;
  return static_cast<int>(info.st_mode & 07777);
}

class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous_;
};

}  // namespace quelmora::testing
