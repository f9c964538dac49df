// The program's commands run on a worker thread of their own, one at a time in the order
// they arrive; the window's thread only hands them over and delivers the replies, so it
// stays free while a command waits, and quitting waits for the command under way.
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "shell/plugins/notification_plugin.h"
#include "shell/runtime/command_worker.h"
#include "store/database.h"
#include "store/with_connection.h"
#include "support.h"

namespace quelmora::shell {
namespace {

using namespace std::chrono_literals;

TEST(CommandWorker, RunsJobsInOrderOffTheWindowThreadAndHandsBackInOrder) {
  QObject home;
  std::vector<int> ran;
  std::vector<int> handed_back;
  std::atomic<bool> on_window_thread{false};
  const auto window_thread = QThread::currentThread();
  {
    CommandWorker worker(&home);
    for (int i = 0; i < 200; ++i) {
      ASSERT_TRUE(worker.post([&, i] {
        if (QThread::currentThread() == window_thread) on_window_thread = true;
        ran.push_back(i);
        worker.hand_back([&, i] {
          EXPECT_EQ(QThread::currentThread(), window_thread);
          handed_back.push_back(i);
        });
      }));
    }
    bool drained = false;
    worker.close([&] { drained = true; });
    EXPECT_FALSE(worker.post([] {})) << "a closed worker takes nothing more";
    ASSERT_TRUE(testing::wait_until([&] { return drained; }));
    EXPECT_EQ(handed_back.size(), 200u) << "the drain is reported behind every reply";
  }
  EXPECT_FALSE(on_window_thread);
  std::vector<int> expected(200);
  for (int i = 0; i < 200; ++i) expected[i] = i;
  EXPECT_EQ(ran, expected);
  EXPECT_EQ(handed_back, expected);
}

// Saves the user gave up at quit: those not yet started never run, the one running ends.
TEST(CommandWorker, DroppingTheQueueLeavesTheRunningJobToItsEnd) {
  QObject home;
  std::promise<void> started;
  std::promise<void> go_on;
  std::atomic<int> ran{0};
  CommandWorker worker(&home);
  ASSERT_TRUE(worker.post([&] {
    started.set_value();
    go_on.get_future().wait();
    ++ran;
  }));
  ASSERT_EQ(started.get_future().wait_for(10s), std::future_status::ready);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(worker.post([&] { ran += 10; }));
  worker.drop_queued();
  bool drained = false;
  worker.close([&] { drained = true; });
  EXPECT_FALSE(drained) << "the running job is still under way";
  go_on.set_value();
  ASSERT_TRUE(testing::wait_until([&] { return drained; }));
  EXPECT_EQ(ran, 1);
}

TEST(CommandWorker, ClosingAnIdleWorkerReportsTheDrainAtOnce) {
  QObject home;
  CommandWorker worker(&home);
  bool drained = false;
  worker.close([&] { drained = true; });
  EXPECT_TRUE(drained);
}

// A reply handed back just before the close has not reached the window's thread yet: the
// drain (which ends the program) waits behind it, or the page never hears its answer.
TEST(CommandWorker, AReplyOnItsWayWhenTheWorkerClosesArrivesBeforeTheDrain) {
  QObject home;
  CommandWorker worker(&home);
  std::vector<std::string> arrived;
  worker.hand_back([&] { arrived.push_back("reply"); });
  worker.close([&] { arrived.push_back("drained"); });
  EXPECT_TRUE(arrived.empty()) << "nothing reaches the window's thread inside the close";
  ASSERT_TRUE(testing::wait_until([&] { return arrived.size() == 2; }));
  EXPECT_EQ(arrived, (std::vector<std::string>{"reply", "drained"}));
}

// The program ends by destroying the worker, then the object replies go through: what is
// still on its way then is dropped, never run against what is gone.
TEST(CommandWorker, WhatIsOnItsWayWhenTheReceiverGoesIsDroppedWithoutACrash) {
  auto home = std::make_unique<QObject>();
  auto worker = std::make_unique<CommandWorker>(home.get());
  std::vector<std::string> arrived;
  std::promise<void> handed;
  ASSERT_TRUE(worker->post([&] {
    worker->hand_back([&] { arrived.push_back("reply"); });
    handed.set_value();
  }));
  handed.get_future().wait();
  worker->close([&] { arrived.push_back("drained"); });
  worker.reset();
  home.reset();
  bool later = false;
  QObject witness;
  QMetaObject::invokeMethod(&witness, [&] { later = true; }, Qt::QueuedConnection);
  ASSERT_TRUE(testing::wait_until([&] { return later; }));
  EXPECT_TRUE(arrived.empty());
}

// An application whose command "wait" holds the worker until the test lets it go, and
// whose command "note" records that it ran.
class WaitingCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Builder builder;
    builder.plugin(make_notification_plugin())
        .commands([this](Application&, std::string_view command, const Json&) -> std::optional<Reply> {
          if (command == "wait") {
            started.set_value();
            released_in_time = release.get_future().wait_for(3s) == std::future_status::ready;
            return Reply{true, "\"waited\""};
          }
          if (command == "note") {
            std::lock_guard lock(mutex);
            notes.push_back("note");
            return Reply{true, "\"noted\""};
          }
          return std::nullopt;
        });
    auto built = std::move(builder).build(build_app_context());
    ASSERT_TRUE(built) << built.error();
    app = std::move(built).value();
  }

  void TearDown() override {
    if (!released) release.set_value();
  }

  void let_go() {
    released = true;
    release.set_value();
  }

  void send(const std::string& command) {
    app->invoke(InvokeRequest{command, Json::object(), Caller{"main", true}},
                [this, command](Reply reply) { replies.push_back(command + " " + reply.text); });
  }

  std::promise<void> started;
  std::promise<void> release;
  bool released = false;
  std::atomic<bool> released_in_time{false};
  std::mutex mutex;
  std::vector<std::string> notes;
  std::vector<std::string> replies;
  std::unique_ptr<Application> app;
};

TEST_F(WaitingCommandTest, TheWindowThreadStaysFreeWhileACommandWaits) {
  send("wait");
  ASSERT_EQ(started.get_future().wait_for(3s), std::future_status::ready);
  send("note");
  send("plugin:notification|is_permission_granted");
  // The shell's own commands answer on the window's thread at once; "note" waits its turn.
  EXPECT_EQ(replies, std::vector<std::string>{"plugin:notification|is_permission_granted true"});
  EXPECT_TRUE(notes.empty());

  let_go();
  ASSERT_TRUE(testing::wait_until([&] { return replies.size() == 3; }));
  EXPECT_TRUE(released_in_time) << "the command was held up by the window's thread";
  EXPECT_EQ(replies, (std::vector<std::string>{"plugin:notification|is_permission_granted true", "wait \"waited\"",
                                               "note \"noted\""}));
}

TEST_F(WaitingCommandTest, QuittingWaitsForTheCommandUnderWayThenExits) {
  send("wait");
  ASSERT_EQ(started.get_future().wait_for(3s), std::future_status::ready);
  send("note");
  app->quit(0);
  EXPECT_TRUE(app->quitting());
  EXPECT_FALSE(app->requested_exit()) << "the command under way has not finished";

  send("note");
  EXPECT_EQ(replies, std::vector<std::string>{std::string("note ") + kQuittingText});

  let_go();
  ASSERT_TRUE(testing::wait_until([&] { return app->requested_exit().has_value(); }));
  EXPECT_EQ(app->requested_exit(), 0);
  EXPECT_EQ(replies, (std::vector<std::string>{std::string("note ") + kQuittingText, "wait \"waited\"",
                                               "note \"noted\""}))
      << "what was sent before the quit ran and was answered before the exit";
}

TEST_F(WaitingCommandTest, TheSessionEndingQuitsInOrderToo) {
  send("note");
  app->quit_for_session_end(0);
  EXPECT_EQ(app->requested_exit(), 0);
  EXPECT_EQ(replies, std::vector<std::string>{"note \"noted\""});
}

}  // namespace
}  // namespace quelmora::shell

namespace quelmora::shell {
namespace {

// A call may carry a busy wait of its own (a save the page sends again): its command runs
// with it, and every other command with the connection's own wait.
TEST(CommandBusyWait, ACallsBusyWaitHoldsForItsOwnCommandOnly) {
  quelmora::testing::TempDir dir;
  auto conn = open_database(dir.path() / "quelmora.db");
  ASSERT_TRUE(conn) << db_error_text(conn.error());
  Builder builder;
  builder.commands([](Application& app, std::string_view command, const Json&) -> std::optional<Reply> {
    if (command != "busy_wait") return std::nullopt;
    auto guard = app.state()->db.lock();
    auto stmt = (**guard).prepare("PRAGMA busy_timeout");
    if (!stmt || !stmt->step()) return Reply{false, "\"unreadable\""};
    return Reply{true, std::to_string(*stmt->int64(0))};
  });
  auto built = std::move(builder).build(build_app_context());
  ASSERT_TRUE(built) << built.error();
  auto app = std::move(built).value();
  app->manage(std::make_unique<AppState>(dir.path(), std::move(conn).value()));

  std::vector<std::string> replies;
  for (const std::optional<int> busy : {std::optional<int>(150), std::optional<int>(), std::optional<int>(0)}) {
    app->invoke(InvokeRequest{"busy_wait", Json::object(), Caller{"main", true}, busy},
                [&replies](Reply reply) { replies.push_back(reply.text); });
  }
  ASSERT_TRUE(testing::wait_until([&] { return replies.size() == 3; }, 10000));
  EXPECT_EQ(replies, (std::vector<std::string>{"150", std::to_string(kCommandBusyWaitMs), "0"}));
  app.reset();
}

}  // namespace
}  // namespace quelmora::shell
