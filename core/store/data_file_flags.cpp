#include "store/data_file_flags.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quelmora {

namespace {

constexpr const char* kCompanionSuffixes[] = {"", "-wal", "-shm"};

// One statx on the file: the kernel reports both flags in its attributes on the file
// systems that have them; elsewhere nothing is reported and nothing is refused.
bool flags_forbid_writing(int dirfd, const char* path, int at_flags) {
  struct statx seen {};
  if (::statx(dirfd, path, at_flags, 0, &seen) != 0) return false;
  const auto forbidding = static_cast<decltype(seen.stx_attributes)>(STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND);
  return (seen.stx_attributes & seen.stx_attributes_mask & forbidding) != 0;
}

}  // namespace

DataFileFlags::DataFileFlags(const std::string& database_path) {
  for (std::size_t i = 0; i < files_.size(); ++i) files_[i].path = database_path + kCompanionSuffixes[i];
}

// Closing an O_PATH descriptor releases none of the POSIX locks that SQLite holds on the
// same files (a plain descriptor's close would drop them all).
DataFileFlags::~DataFileFlags() {
  for (auto& file : files_) {
    if (file.fd >= 0) ::close(file.fd);
  }
}

bool DataFileFlags::unwritable(Watched& file) {
  // The companions appear with the first use of the database in WAL mode.
  if (file.fd < 0) file.fd = ::open(file.path.c_str(), O_PATH | O_CLOEXEC);
  if (file.fd < 0) return false;
  return flags_forbid_writing(file.fd, "", AT_EMPTY_PATH);
}

std::optional<std::string> DataFileFlags::unwritable_shared_memory() {
  if (unwritable(files_[2])) return files_[2].path;
  return std::nullopt;
}

std::optional<std::string> DataFileFlags::first_unwritable() {
  for (auto& file : files_) {
    if (unwritable(file)) return file.path;
  }
  return std::nullopt;
}

std::optional<std::string> first_unwritable_data_file(const std::string& database_path, DataFileCheck check) {
  for (const char* suffix : kCompanionSuffixes) {
    const std::string path = database_path + suffix;
    if (check == DataFileCheck::FlagsAndPermission && ::access(path.c_str(), W_OK) != 0 && errno != ENOENT) {
      return path;
    }
    if (flags_forbid_writing(AT_FDCWD, path.c_str(), 0)) return path;
  }
  return std::nullopt;
}

}  // namespace quelmora
