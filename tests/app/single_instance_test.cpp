// One copy of the program per data folder: the lock, the request to show the window that
// a later start sends, and a holder that does not answer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "shell/startup/single_instance.h"
#include "support.h"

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

}  // namespace
}  // namespace quelmora::shell
