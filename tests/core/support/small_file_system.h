#pragma once
// A small file system of its own (tmpfs) to run out of space on, without touching the
// machine's disks. It is mounted in a private mount namespace held by a child process,
// so no other process sees it and it goes when the child goes. Programs that must see
// it under its own path (SQLite resolves links in a path, so /proc/<pid>/root will not
// do) run inside that namespace; plain reads and writes of this process go through
// /proc/<child>/root. Without root the namespace sits in a user namespace of our own,
// where mounting a tmpfs is allowed.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace quelmora::testing {

class SmallFileSystem {
 public:
  // Mounts `kib` KiB at `mount_point` (an empty folder, absolute). Answers null and the
  // reason when this machine does not allow it (no user namespaces, no mount permission).
  static std::unique_ptr<SmallFileSystem> mount(const std::filesystem::path& mount_point, std::size_t kib,
                                                std::string& why_not);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  // The mount point as programs inside see it.
  const std::filesystem::path& inside() const { return mount_point_; }
  // The same place as this process sees it.
  std::filesystem::path outside() const;

  // Runs `body` in a child process inside the namespace; answers its exit code, or -1.
  int run_inside(const std::function<int()>& body) const;
  // Joins the namespace from a freshly forked child; hand it to run_program to run a
  // program inside.
  ChildSetup enter() const;

  // Takes all free space but about `keep_bytes` with one filler file; release() gives it back.
  void fill(std::size_t keep_bytes) const;
  void release() const;

 private:
  SmallFileSystem(pid_t holder, std::filesystem::path mount_point)
      : holder_(holder), mount_point_(std::move(mount_point)) {}
  pid_t holder_;
  std::filesystem::path mount_point_;
};

}  // namespace quelmora::testing
