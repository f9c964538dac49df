// SIGTERM, SIGINT and SIGHUP begin the quit on the window's thread instead of ending the
// process at once; a second signal during the quit's bounded wait changes nothing; and a
// quit that cannot finish within its bound ends the program all the same.
#include <gtest/gtest.h>

#include <signal.h>

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <future>

#include "platform/stop_request.h"
#include "shell/context/app_context.h"
#include "shell/runtime/quit_signals.h"
#include "support.h"

namespace quelmora::shell {
namespace {

using namespace std::chrono_literals;

TEST(QuitSignals, EachSignalIsHeardOnTheWindowsThreadAndTheProcessLives) {
  auto app = testing::make_app();
  int heard = 0;
  bool on_main_thread = true;
  QuitSignals routed([&] {
    ++heard;
    on_main_thread = on_main_thread && QThread::currentThread() == QCoreApplication::instance()->thread();
  });
  ASSERT_TRUE(routed.installed());
  int expected = 0;
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    ASSERT_EQ(::raise(signal_number), 0);
    ++expected;
    EXPECT_TRUE(testing::wait_until([&] { return heard == expected; })) << "signal " << signal_number;
  }
  EXPECT_TRUE(on_main_thread);
}

TEST(QuitSignals, ASignalWhileTheFirstIsBeingHandledChangesNothing) {
  auto app = testing::make_app();
  int heard = 0;
  bool second_seen_inside = false;
  QuitSignals routed([&] {
    ++heard;
    if (heard > 1) return;
    // The quit runs the event loop while it waits: a second signal arrives there.
    ::raise(SIGTERM);
    second_seen_inside = testing::wait_until([&] { return heard > 1; }, 300);
  });
  ASSERT_EQ(::raise(SIGTERM), 0);
  ASSERT_TRUE(testing::wait_until([&] { return heard >= 1; }));
  EXPECT_FALSE(second_seen_inside);
  EXPECT_EQ(heard, 1);
}

// A quit that has everything stored ends in order, with exit code 0, and nothing is given up.
TEST(QuitOnSignal, AQuitWithNothingHeldEndsInOrder) {
  auto app = testing::make_app();
  int gave_up = 0;
  quit_on_signal(*app, [&] { ++gave_up; });
  EXPECT_EQ(app->requested_exit(), 0);
  EXPECT_EQ(gave_up, 0);
  clear_stop_request();
}

// A command that does not end (a save waiting for a lock that is never let go) keeps the
// quit from finishing; past the bound the process is ended instead of waiting for ever.
TEST(QuitOnSignal, AQuitThatCannotFinishIsGivenUpAfterItsBound) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> started;
  Builder builder;
  builder.commands([&](Application&, std::string_view command, const Json&) -> std::optional<Reply> {
    if (command != "stuck") return std::nullopt;
    started.set_value();
    released.wait();
    return Reply{true, "null"};
  });
  auto built = std::move(builder).build(build_app_context());
  ASSERT_TRUE(built) << built.error();
  auto app = std::move(built).value();
  bool answered = false;
  app->invoke(InvokeRequest{"stuck", Json::object(), Caller{"main", true}}, [&](Reply) { answered = true; });
  ASSERT_EQ(started.get_future().wait_for(10s), std::future_status::ready);

  int gave_up = 0;
  const auto begun = std::chrono::steady_clock::now();
  quit_on_signal(*app, [&] { ++gave_up; });
  EXPECT_EQ(gave_up, 1);
  EXPECT_FALSE(app->requested_exit().has_value());
  EXPECT_GE(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(kSessionEndWaitMs * 9 / 10))
      << "the quit had its whole bound (a coarse timer may fire a little early)";
  release.set_value();
  // In the program the process ends here; the test lets the command finish first.
  EXPECT_TRUE(testing::wait_until([&] { return answered; }, 10000));
  app.reset();
  clear_stop_request();
}

}  // namespace
}  // namespace quelmora::shell
