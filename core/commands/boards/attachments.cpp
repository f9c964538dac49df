// Attached files live as copies in the attachments folder under a stored name made at
// copy time: the milliseconds, "_" and the source file's own name. These two commands use
// only the data folder and never take the connection's lock.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "commands/boards/attachment_names.h"
#include "commands/boards/board_commands.h"
#include "platform/clock.h"
#include "platform/default_program.h"
#include "platform/files.h"
#include "platform/os_error.h"
#include "platform/private_files.h"
#include "platform/stop_request.h"
#include "store/data_files.h"

namespace quelmora {

namespace {

inline constexpr const char* kFileNotFoundText = "File not found";

// Copies the whole file under a temporary name and renames it onto `target` only when
// complete, so a copy stopped part way never stands under a stored name.
Result<Unit> copy_whole_file(const std::string& source, const std::filesystem::path& target) {
  auto in = open_regular_file(source);
  if (!in) return Err{std::move(in).error()};

  // The rename would replace a link without following it; a link there was put by
  // someone else and is answered instead of silently dropped.
  struct stat existing {};
  if (::lstat(target.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode)) return Err{os_error_text(ELOOP)};

  // A copy is a document to open, never a program to run, and the user's alone, whatever
  // bits the source had and whatever the umask says; so is its temporary file.
  auto out = ReplacementFile::create(target, kPrivateFileMode, /*exact=*/true);
  if (!out) return Err{std::move(out).error()};

  std::vector<char> buffer(1 << 18);
  for (;;) {
    // Quitting need not wait for gigabytes; the temporary file goes with `out`.
    if (stop_requested()) return Err{std::string(kStoppedText)};
    const ssize_t got = ::read(in->fd.get(), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return Err{os_error_text(errno)};
    }
    if (got == 0) break;
    if (auto written = out->write_all(std::string_view(buffer.data(), static_cast<std::size_t>(got))); !written) {
      return written;
    }
  }
  return out->commit();
}

}  // namespace

Result<std::string> attach_file(AppState& state, const std::string& source_path) {
  // Both folders, should the data folder have gone since start-up: neither may come back
  // open to others.
  const std::filesystem::path folder = state.data_dir / kAttachmentsFolderName;
  for (const auto& private_folder : {state.data_dir, folder}) {
    if (auto created = make_private_folder(private_folder); !created) return Err{std::move(created).error()};
  }

  const std::int64_t now = now_millis();
  const std::string stored = stored_attachment_name(now < 0 ? 0 : now, source_path);
  if (auto copied = copy_whole_file(source_path, folder / stored); !copied) return Err{std::move(copied).error()};
  return stored;
}

Result<Unit> open_attachment(AppState& state, const std::string& filename) {
  // Only a name inside the attachments folder is opened, never a path.
  if (!is_plain_file_name(filename)) return Err{std::string(kFileNotFoundText)};

  std::filesystem::path path = state.data_dir / "attachments" / filename;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return Err{std::string(kFileNotFoundText)};
  // attach_file only ever makes regular files; a link placed here could lead the opener
  // to any file of the user's, and a folder or device is no attachment.
  if (!S_ISREG(info.st_mode)) return Err{std::string(kNotRegularFileText)};

  std::error_code unresolved;
  if (auto full = std::filesystem::absolute(path, unresolved); !unresolved) path = std::move(full);
  return open_with_default_program(path);
}

}  // namespace quelmora
