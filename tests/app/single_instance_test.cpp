// One copy of the program per data folder: the lock, the request to show the window that
// a later start sends, and a holder that does not answer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include <chrono>
#include <future>

#include "shell/startup/single_instance.h"
#include "support.h"
#include "support/file_modes.h"

namespace quelmora::shell {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

// A later start runs in a process of its own; here it runs on a thread, while this thread
// keeps the event loop of the running copy going.
Result<std::unique_ptr<InstanceGuard>, OtherCopy> claim_while_running(const fs::path& data_dir,
                                                                      std::chrono::milliseconds patience) {
  auto later = std::async(std::launch::async, [&] { return claim_data_folder(data_dir, patience); });
  testing::wait_until([&] { return later.wait_for(0s) == std::future_status::ready; }, 10000);
  return later.get();
}

TEST(SingleInstance, ALaterStartAsksTheRunningCopyToShowItsWindowAndEnds) {
  testing::TempDir dir;
  const fs::path data = dir.path() / "bin" / "data";
  auto first = claim_data_folder(data);
  ASSERT_TRUE(first);
  ASSERT_TRUE((*first)->holds_lock());
  EXPECT_TRUE(fs::is_regular_file(data / kInstanceLockFile));
  int shown = 0;
  ASSERT_TRUE((*first)->listen([&] { ++shown; }));

  auto second = claim_while_running(data, 3000ms);
  ASSERT_FALSE(second);
  EXPECT_TRUE(second.error().answered);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(testing::read_file(data / kInstanceLockFile), "") << "nothing but the lock is touched";
}

// The folder the claim creates and its lock file are the user's alone, whatever the umask.
TEST(SingleInstance, TheClaimedFolderAndItsLockAreTheUsersAlone) {
  for (const mode_t umask_value : {mode_t{022}, mode_t{000}}) {
    quelmora::testing::ScopedUmask mask(umask_value);
    testing::TempDir dir;
    const fs::path data = dir.path() / "bin" / "data";
    auto claimed = claim_data_folder(data);
    ASSERT_TRUE(claimed);
    ASSERT_TRUE((*claimed)->holds_lock());
    EXPECT_EQ(quelmora::testing::mode_of(data), 0700) << "umask " << umask_value;
    EXPECT_EQ(quelmora::testing::mode_of(data / kInstanceLockFile), 0600) << "umask " << umask_value;
  }
}

TEST(SingleInstance, AHolderThatDoesNotAnswerEndsTheLaterStartWithItsReason) {
  testing::TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  // Locked by an open file of its own, with nobody listening.
  const int holder = ::open((data / kInstanceLockFile).c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

  const auto started = std::chrono::steady_clock::now();
  auto second = claim_data_folder(data, 300ms);
  ASSERT_FALSE(second);
  EXPECT_FALSE(second.error().answered);
  EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms) << "a copy still starting gets its time";
  EXPECT_EQ(second.error().text, "another copy of Quelmora is using " + data.string() +
                                     " but does not answer; this one ends without opening the database");
  EXPECT_FALSE(fs::exists(data / "quelmora.db"));

  ::close(holder);
  auto after = claim_data_folder(data, 300ms);
  ASSERT_TRUE(after) << "the lock goes with the process that held it";
  EXPECT_TRUE((*after)->holds_lock());
}

TEST(SingleInstance, TheFolderIsFreeOnceTheGuardIsGoneAndAStaleSocketIsReplaced) {
  testing::TempDir dir;
  const fs::path data = dir.path() / "data";
  {
    auto first = claim_data_folder(data);
    ASSERT_TRUE(first);
  }
  testing::write_file(instance_socket_path(data), "left by a copy that crashed");
  auto again = claim_data_folder(data, 300ms);
  ASSERT_TRUE(again);
  int shown = 0;
  ASSERT_TRUE((*again)->listen([&] { ++shown; }));
  auto later = claim_while_running(data, 3000ms);
  ASSERT_FALSE(later);
  EXPECT_EQ(shown, 1);
}

TEST(SingleInstance, DistinctFoldersDoNotMeetAndAnUncreatableOneGuardsNothing) {
  testing::TempDir dir;
  EXPECT_NE(instance_socket_path(dir.path() / "a" / "data"), instance_socket_path(dir.path() / "b" / "data"));
  auto a = claim_data_folder(dir.path() / "a" / "data");
  auto b = claim_data_folder(dir.path() / "b" / "data");
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_TRUE((*b)->holds_lock());

  testing::write_file(dir.path() / "c" / "data", "in the way");
  auto blocked = claim_data_folder(dir.path() / "c" / "data");
  ASSERT_TRUE(blocked) << "start-up itself reports the folder";
  EXPECT_FALSE((*blocked)->holds_lock());
}

// Things a lock file cannot be: each ends the start with the reason, and no copy runs
// beside another without the lock.
TEST(SingleInstance, ALockFileThatCannotBeOpenedEndsTheStartWithItsReason) {
  struct Kind {
    const char* name;
    std::function<void(const fs::path& lock)> make;
    const char* reason;
  };
  const Kind kinds[] = {
      {"a folder", [](const fs::path& lock) { fs::create_directories(lock); }, "Is a directory (os error 21)"},
      {"a socket",
       [](const fs::path& lock) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strncpy(address.sun_path, lock.c_str(), sizeof address.sun_path - 1);
         ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
         ::close(fd);
       },
       "No such device or address (os error 6)"},
      {"a link into a missing folder",
       [](const fs::path& lock) { fs::create_symlink(lock.parent_path() / "gone" / "quelmora.lock", lock); },
       "No such file or directory (os error 2)"},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    testing::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    const fs::path lock = data / kInstanceLockFile;
    kind.make(lock);
    auto claimed = claim_data_folder(data, 300ms);
    ASSERT_FALSE(claimed);
    EXPECT_FALSE(claimed.error().answered);
    EXPECT_EQ(claimed.error().text, "cannot lock " + lock.string() + ": " + kind.reason +
                                        "; without the lock another copy could run on the same database, so this "
                                        "one ends");
  }
}

// A later start in a process of its own: 0 when it took the folder, 1 when the holder
// showed its window, 2 when it was refused.
int claim_in_second_process(const fs::path& data) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    auto claimed = claim_data_folder(data, 0ms);
    ::_exit(claimed ? 0 : claimed.error().answered ? 1 : 2);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The user may not write the file: as root only an immutable file says so.
bool make_unwritable(const fs::path& file, bool unwritable) {
  if (::geteuid() != 0) {
    fs::permissions(file, unwritable ? fs::perms::owner_read : fs::perms::owner_read | fs::perms::owner_write);
    return true;
  }
  const int fd = ::open(file.c_str(), O_RDONLY);
  int flags = 0;
  bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = unwritable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  if (fd >= 0) ::close(fd);
  return done;
}

TEST(SingleInstance, ALockFileTheUserMayNotWriteStillGuardsTheFolder) {
  testing::TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  const fs::path lock = data / kInstanceLockFile;
  testing::write_file(lock, "");
  if (!make_unwritable(lock, true)) GTEST_SKIP() << "this file system cannot make a file unwritable for root";
  const int writable = ::open(lock.c_str(), O_RDWR);
  EXPECT_LT(writable, 0) << "the file is still writable";
  if (writable >= 0) ::close(writable);
  {
    auto first = claim_data_folder(data, 0ms);
    ASSERT_TRUE(first);
    EXPECT_TRUE((*first)->holds_lock());
    EXPECT_EQ(claim_in_second_process(data), 2) << "a second copy took the folder beside the first";
  }
  EXPECT_EQ(claim_in_second_process(data), 0) << "the folder is free again";
  make_unwritable(lock, false);
}

// The lock file is only a name in the folder: removed, or replaced by another file renamed
// over it, it must not let a second copy take the folder while the first still runs.
TEST(SingleInstance, TheFolderStaysTakenWhateverHappensToTheLockFile) {
  const std::pair<const char*, std::function<void(const fs::path& lock)>> changes[] = {
      {"removed", [](const fs::path& lock) { fs::remove(lock); }},
      {"replaced by a file renamed over it",
       [](const fs::path& lock) {
         testing::write_file(lock.parent_path() / "other", "");
         fs::rename(lock.parent_path() / "other", lock);
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    testing::TempDir dir;
    const fs::path data = dir.path() / "data";
    {
      auto first = claim_data_folder(data, 0ms);
      ASSERT_TRUE(first);
      ASSERT_TRUE((*first)->holds_lock());
      change(data / kInstanceLockFile);
      EXPECT_EQ(claim_in_second_process(data), 2) << "a second copy took the folder beside the first";
      int shown = 0;
      ASSERT_TRUE((*first)->listen([&] { ++shown; }));
      auto later = claim_while_running(data, 3000ms);
      ASSERT_FALSE(later);
      EXPECT_TRUE(later.error().answered);
      EXPECT_EQ(shown, 1) << "the later start asks the first to show its window";
    }
    EXPECT_EQ(claim_in_second_process(data), 0) << "the folder is free again";
  }
}

// A paused copy still takes connections into its socket's backlog but never answers.
// The clock here moves only by what the claim waits, so the sum is exact.
TEST(SingleInstance, APausedHolderCostsNoMoreThanThePatienceInAll) {
  testing::TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  const int holder = ::open((data / kInstanceLockFile).c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  const std::string socket_path = instance_socket_path(data);
  ::unlink(socket_path.c_str());
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 64), 0);

  auto now = std::chrono::steady_clock::time_point{};
  int asked = 0;
  const ClaimWaits waits{
      [&] { return now; },
      [&](std::chrono::milliseconds pause) { now += pause; },
      [&](int, std::chrono::milliseconds wait) {
        ++asked;
        now += wait;
        return false;
      },
  };
  const auto start = now;
  auto second = claim_data_folder(data, kInstancePatience, waits);
  ASSERT_FALSE(second);
  EXPECT_FALSE(second.error().answered);
  EXPECT_THAT(second.error().text, HasSubstr("does not answer"));
  EXPECT_EQ(now - start, kInstancePatience) << "waited for " << asked << " answers";
  EXPECT_GE(asked, 2) << "a copy still starting is asked again";
  ::close(listener);
  ::unlink(socket_path.c_str());
  ::close(holder);
}

}  // namespace
}  // namespace quelmora::shell
