#pragma once
// The two ways the core touches files the user picks or keeps: reading a file that must
// be an ordinary file, and replacing a file so that it is either the old one or the
// whole new one, never a part.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "util/result.h"

namespace quelmora {

// A folder, pipe, socket or device where a file's content is wanted: reading a pipe
// waits for a writer that may never come, and a device may never end.
inline constexpr const char* kNotRegularFileText = "Not a regular file";

// Closes the descriptor however the work ends.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();

  int get() const { return fd_; }
  // 0, or the errno of a failing close: it can be the first report of a lost write.
  int close();

 private:
  int fd_ = -1;
};

struct RegularFile {
  UniqueFd fd;
  off_t size = 0;
};

// Opens an existing regular file for reading. Anything else is refused before it is
// opened (opening some devices already does something) and again on the descriptor, in
// case the path changed in between; the open itself never waits. A folder answers the
// system's "Is a directory" text, other kinds kNotRegularFileText, failures the system's
// error text.
Result<RegularFile> open_regular_file(const std::string& path);

// A new file written under a temporary name in the folder of `target` and renamed onto
// it by commit(): a failure or a kill at any point leaves `target` as it was. Unless
// committed, the temporary file is removed when this object goes.
class ReplacementFile {
 public:
  // `mode` is the new file's permission bits (narrowed by the umask unless `exact`).
  static Result<ReplacementFile> create(const std::filesystem::path& target, mode_t mode, bool exact = false);

  ReplacementFile(ReplacementFile&& other) noexcept;
  ReplacementFile& operator=(ReplacementFile&&) = delete;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile();

  int fd() const { return fd_.get(); }
  Result<Unit> write_all(std::string_view bytes);
  // Flushes the content to the disk, then puts it in place of the target.
  Result<Unit> commit();

 private:
  ReplacementFile(UniqueFd fd, std::filesystem::path temporary, std::filesystem::path target)
      : fd_(std::move(fd)), temporary_(std::move(temporary)), target_(std::move(target)) {}

  UniqueFd fd_;
  std::filesystem::path temporary_;
  std::filesystem::path target_;
  bool committed_ = false;
};

// True for exactly the names ReplacementFile gives its temporary files:
// ".quelmora-", sixteen lower-case hexadecimal digits, ".tmp".
bool is_replacement_temporary_name(std::string_view name);

// Removes the temporary files a killed copy or export left in `folder`: only regular
// files whose names are exactly of that form, nothing else, never below the folder.
// Answers how many were removed; a folder that cannot be read removes nothing.
int remove_leftover_temporary_files(const std::filesystem::path& folder);

}  // namespace quelmora
