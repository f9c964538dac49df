/*
 * mount() forks a holder process that enters new namespaces, mounts the tmpfs, reports the outcome
 * over a pipe and then sleeps. The holder's pid is the key to everything after that: outside() and
 * enter() build their /proc paths from it. The destructor kills the holder, so the object must
 * outlive each use of those paths and of the ChildSetup.
 */
#include "support/small_file_system.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace quelmora::testing {

namespace {

struct Outcome {
  int step = 0;  // 0 when mounted, otherwise the step that failed
  int error = 0;
};

// Indexed by Outcome::step, so the order must match the numbers given to fail(): fail(4) reads as
// "gid_map".
const char* const kSteps[] = {"", "unshare", "setgroups", "uid_map", "gid_map", "private mounts", "mount tmpfs"};

bool write_text(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool whole = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return whole;
}

// Runs in the child: from here on only system calls, then wait to be killed.
[[noreturn]] void hold_mount(int report, const std::string& mount_point, const std::string& options, bool as_root,
                             const std::string& uid_map, const std::string& gid_map) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  auto fail = [&](int step) {
    const Outcome outcome{step, errno};
    (void)::write(report, &outcome, sizeof outcome);
    _exit(1);
  };
  if (as_root) {
    if (::unshare(CLONE_NEWNS) != 0) fail(1);
  } else {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) fail(1);
    // Without privileges the kernel accepts a gid_map only after setgroups has been denied, so
    // this write must come first.
    if (!write_text("/proc/self/setgroups", "deny")) fail(2);
    if (!write_text("/proc/self/uid_map", uid_map)) fail(3);
    if (!write_text("/proc/self/gid_map", gid_map)) fail(4);
  }
  // Where "/" is a shared mount, the tmpfs would otherwise spread back to the namespace this one
  // was copied from.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) fail(5);
  if (::mount("tmpfs", mount_point.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) fail(6);
  const Outcome mounted{};
  (void)::write(report, &mounted, sizeof mounted);
  ::close(report);
  for (;;) ::pause();
}

}  // namespace

std::unique_ptr<SmallFileSystem> SmallFileSystem::mount(const std::filesystem::path& mount_point, std::size_t kib,
                                                        std::string& why_not) {
  const std::string options = "size=" + std::to_string(kib) + "k,mode=0755";
  // For user 1000 this is "0 1000 1": root inside is user 1000 outside, for one id. It is read
  // before the child's unshare, after which getuid() would no longer give the outside id.
  const std::string uid_map = "0 " + std::to_string(::getuid()) + " 1";
  const std::string gid_map = "0 " + std::to_string(::getgid()) + " 1";
  const bool as_root = ::geteuid() == 0;

  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    why_not = std::string("pipe: ") + std::strerror(errno);
    return nullptr;
  }
  const pid_t holder = ::fork();
  if (holder < 0) {
    why_not = std::string("fork: ") + std::strerror(errno);
    return nullptr;
  }
  if (holder == 0) {
    ::close(pipe_fds[0]);
    hold_mount(pipe_fds[1], mount_point.string(), options, as_root, uid_map, gid_map);
  }
  ::close(pipe_fds[1]);
  // The parent's copy of the write end is closed by now, so if the child dies silently read()
  // returns 0 instead of blocking.
  Outcome outcome{-1, 0};
  const bool reported = ::read(pipe_fds[0], &outcome, sizeof outcome) == sizeof outcome;
  ::close(pipe_fds[0]);
  if (!reported || outcome.step != 0) {
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    why_not = reported ? std::string(kSteps[outcome.step]) + ": " + std::strerror(outcome.error)
                       : std::string("the mounting process ended without a word");
    return nullptr;
  }
  return std::unique_ptr<SmallFileSystem>(new SmallFileSystem(holder, mount_point));
}

SmallFileSystem::~SmallFileSystem() {
  ::kill(holder_, SIGKILL);
  ::waitpid(holder_, nullptr, 0);
}

std::filesystem::path SmallFileSystem::outside() const {
  // relative_path() drops the leading slash, since appending an absolute path replaces what stands
  // before it: for holder 42 and /tmp/x the result is /proc/42/root/tmp/x, not /tmp/x.
  return std::filesystem::path("/proc") / std::to_string(holder_) / "root" / mount_point_.relative_path();
}

ChildSetup SmallFileSystem::enter() const {
  // Paths and the decision are made here: the child may not allocate.
  const std::string user = "/proc/" + std::to_string(holder_) + "/ns/user";
  const std::string mounts = "/proc/" + std::to_string(holder_) + "/ns/mnt";
  const bool as_root = ::geteuid() == 0;
  return [user, mounts, as_root] {
    // The user namespace first: it owns the mount namespace and grants the right to enter.
    if (!as_root) {
      const int fd = ::open(user.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0 || ::setns(fd, CLONE_NEWUSER) != 0) return false;
    }
    const int fd = ::open(mounts.c_str(), O_RDONLY | O_CLOEXEC);
    return fd >= 0 && ::setns(fd, CLONE_NEWNS) == 0;
  };
}

int SmallFileSystem::run_inside(const std::function<int()>& body) const {
  const ChildSetup join = enter();
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    // A body should not return 121 itself, or it looks like a failed join. Only the low eight bits
    // of a result survive, so 256 would come back as 0.
    if (!join()) _exit(121);
    _exit(body());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void SmallFileSystem::fill(std::size_t keep_bytes) const {
  const std::filesystem::path filler = outside() / "filler";
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::vector<char> block(4096, 'x');
  // A short write still counts as progress; the loop ends when not one more byte fits.
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  // Cuts the filler back from its end: at 1048576 bytes with 8192 to keep, it shrinks to 1040384.
  // If more is asked for than the filler holds, it becomes empty.
  const off_t size = ::lseek(fd, 0, SEEK_END);
  const off_t keep = static_cast<off_t>(keep_bytes);
  (void)::ftruncate(fd, size > keep ? size - keep : 0);
  ::close(fd);
}

void SmallFileSystem::release() const {
  std::error_code ignored;
  std::filesystem::remove(outside() / "filler", ignored);
}

}  // namespace quelmora::testing
