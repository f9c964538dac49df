#pragma once
// One copy of the program per data folder. The first start locks the folder for its whole
// life (the folder itself, which nothing inside it can undo, and the lock file in it) and
// listens on a local socket; a later start on the same folder asks it, over that
// socket, to bring its window forward and ends without touching the database. Two copies
// on one database would each keep their own view of it and overwrite each other's saves.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "store/data_files.h"
#include "util/result.h"

class QLocalServer;

namespace quelmora::shell {

inline constexpr const char* kInstanceLockFile = kInstanceLockFileName;
inline constexpr std::chrono::milliseconds kInstancePatience{5000};

// Where the copy that holds `data_dir` listens: the user's runtime folder, under a name
// made from the folder's path.
std::string instance_socket_path(const std::filesystem::path& data_dir);

class InstanceGuard {
 public:
  InstanceGuard() = default;  // guards nothing
  InstanceGuard(int lock_fd, int folder_fd, std::string socket_path);
  ~InstanceGuard();  // lets the folder go
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  bool holds_lock() const { return lock_fd_ >= 0; }
  // Answers each later start by calling `show`; needs the Qt application. False when
  // the socket could not be set up (later starts then wait and give up).
  bool listen(std::function<void()> show);
  void stop_listening();

 private:
  int lock_fd_ = -1;
  int folder_fd_ = -1;
  std::string socket_path_;
  std::unique_ptr<QLocalServer> server_;
};

struct OtherCopy {
  bool answered = false;  // it showed its window
  std::string text;       // why this start ends, when it did not answer or the lock could not be had
};

// How the claim spends its patience; tests put a clock of their own in.
struct ClaimWaits {
  std::function<std::chrono::steady_clock::time_point()> now;
  // Sleeps between two tries.
  std::function<void(std::chrono::milliseconds)> pause;
  // Waits for `fd` to become readable for at most the given time; true when it did.
  std::function<bool(int fd, std::chrono::milliseconds)> readable;
};
ClaimWaits real_claim_waits();

// Takes `data_dir` for this process (creating it when missing). When another copy holds
// it, asks that copy to show its window, trying for `patience` while it is still starting,
// and never for longer in all. A folder that cannot be created is answered with a guard
// that guards nothing: start-up then reports the folder's own failure. A lock file (or
// the folder) that cannot be opened or locked ends the start instead: without the lock a
// second copy would run on the same database.
Result<std::unique_ptr<InstanceGuard>, OtherCopy> claim_data_folder(
    const std::filesystem::path& data_dir, std::chrono::milliseconds patience = kInstancePatience,
    const ClaimWaits& waits = real_claim_waits());

}  // namespace quelmora::shell
