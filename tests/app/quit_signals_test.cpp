// SIGTERM, SIGINT and SIGHUP begin the quit on the window's thread instead of ending the
// process at once; a second signal during the quit's bounded wait changes nothing; and a
// quit that cannot finish within its bound ends the program all the same.
#include <gtest/gtest.h>

#include <signal.h>

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/stop_request.h"
#include "shell/context/app_context.h"
#include "shell/runtime/quit_signals.h"
#include "support.h"

namespace quelmora::shell {
namespace {

using namespace std::chrono_literals;

// Sets each quit signal's action for the test's life, and puts back what was there.
class SignalActions {
 public:
  explicit SignalActions(void (*handler)(int)) {
    for (std::size_t i = 0; i < 3; ++i) {
      struct sigaction action {};
      action.sa_handler = handler;
      sigemptyset(&action.sa_mask);
      ::sigaction(kSignals[i], &action, &before_[i]);
    }
  }
  ~SignalActions() {
    for (std::size_t i = 0; i < 3; ++i) ::sigaction(kSignals[i], &before_[i], nullptr);
  }
  static void (*handler_of(int signal_number))(int) {
    struct sigaction now {};
    ::sigaction(signal_number, nullptr, &now);
    return now.sa_handler;
  }
  static constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};

 private:
  struct sigaction before_[3] = {};
};

volatile sig_atomic_t g_own_handler_ran = 0;
void own_handler(int) { g_own_handler_ran = 1; }

TEST(QuitSignals, EachSignalIsHeardOnTheWindowsThreadAndTheProcessLives) {
  auto app = testing::make_app();
  // Whatever the test's starter left them at (nohup ignores SIGHUP).
  SignalActions defaults(SIG_DFL);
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

// Started with a signal ignored (nohup, or a launcher that ignores SIGHUP): the program
// must outlive it as asked, and hears the others. Each action is put back as it was.
TEST(QuitSignals, ASignalIgnoredAtTheStartStaysIgnoredAndEveryActionIsPutBack) {
  auto app = testing::make_app();
  SignalActions defaults(SIG_DFL);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ASSERT_EQ(::sigaction(SIGHUP, &ignore, nullptr), 0);
  struct sigaction own {};
  own.sa_handler = &own_handler;
  sigemptyset(&own.sa_mask);
  ASSERT_EQ(::sigaction(SIGINT, &own, nullptr), 0);

  int heard = 0;
  {
    QuitSignals routed([&] { ++heard; });
    ASSERT_TRUE(routed.installed());
    EXPECT_EQ(SignalActions::handler_of(SIGHUP), SIG_IGN) << "a hang-up must not end a program started under nohup";
    ASSERT_EQ(::raise(SIGHUP), 0);
    ASSERT_EQ(::raise(SIGINT), 0);
    EXPECT_TRUE(testing::wait_until([&] { return heard == 1; }));
    EXPECT_EQ(g_own_handler_ran, 0) << "the quit's handler stands in for the one before";
  }
  EXPECT_EQ(SignalActions::handler_of(SIGHUP), SIG_IGN);
  EXPECT_EQ(SignalActions::handler_of(SIGINT), &own_handler);
  EXPECT_EQ(SignalActions::handler_of(SIGTERM), SIG_DFL);
  EXPECT_EQ(heard, 1);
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
  quit_on_signal(*app, [&](const std::vector<std::string>&) { ++gave_up; });
  EXPECT_EQ(app->requested_exit(), 0);
  EXPECT_EQ(gave_up, 0);
  clear_stop_request();
}

// A command that does not end (a save waiting for a lock that is never let go) keeps the
// quit from finishing; past the bound the process is ended instead of waiting for ever, and
// what it gives up names each change still on its way, though no page named it: a first
// save is not held by the page before its answer. Reads change nothing, a send with a
// shorter wait is the page's own send again of what it holds and names itself, and a
// change sent again before its answer is named once.
TEST(QuitOnSignal, AQuitThatCannotFinishIsGivenUpAfterItsBoundNamingTheChangesOnTheirWay) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> started;
  bool started_once = false;  // on the command worker only
  Builder builder;
  builder.commands([&](Application&, std::string_view command, const Json&) -> std::optional<Reply> {
    if (command == "save_priorities" && !started_once) {
      started_once = true;
      started.set_value();
      released.wait();
    }
    return Reply{true, "null"};
  });
  auto built = std::move(builder).build(build_app_context());
  ASSERT_TRUE(built) << built.error();
  auto app = std::move(built).value();
  int answered = 0;
  const auto send = [&](std::string command, Json args, std::optional<int> busy_wait_ms = std::nullopt) {
    app->invoke(InvokeRequest{std::move(command), std::move(args), Caller{"main", true}, busy_wait_ms},
                [&](Reply) { ++answered; });
  };
  send("save_priorities", Json{{"date", "2026-12-18"}, {"priorities", Json::array()}});
  ASSERT_EQ(started.get_future().wait_for(10s), std::future_status::ready);
  send("get_priorities", Json{{"date", "2026-12-18"}});
  send("move_kanban_item", Json{{"id", "a"}, {"column", "done"}});
  send("save_priorities", Json{{"date", "2026-12-17"}, {"priorities", Json::array()}}, 200);
  send("save_priorities", Json{{"date", "2026-12-18"}, {"priorities", Json::array({"typed on"})}});
  const std::vector<std::string> on_their_way{"save_priorities (2026-12-18) was still on its way",
                                              "move_kanban_item was still on its way"};
  EXPECT_EQ(app->changes_not_stored(), on_their_way);

  int gave_up = 0;
  std::vector<std::string> given_up;
  const auto begun = std::chrono::steady_clock::now();
  quit_on_signal(*app, [&](const std::vector<std::string>& not_stored) {
    ++gave_up;
    given_up = not_stored;
  });
  EXPECT_EQ(gave_up, 1);
  EXPECT_EQ(given_up, on_their_way);
  EXPECT_FALSE(app->requested_exit().has_value());
  EXPECT_GE(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(kSessionEndWaitMs * 9 / 10))
      << "the quit had its whole bound (a coarse timer may fire a little early)";
  release.set_value();
  // In the program the process ends here; the test lets the commands finish first.
  EXPECT_TRUE(testing::wait_until([&] { return answered == 5; }, 10000));
  EXPECT_EQ(app->changes_not_stored(), std::vector<std::string>{}) << "each answered change is off the list";
  app.reset();
  clear_stop_request();
}

// What is lost is told change by change, as the quit's wait names it, one line each, and
// the status says the end was not a clean one.
TEST(QuitOnSignal, AnEndWithChangesNotStoredNamesEachOnStandardErrorAndIsNoSuccess) {
  const std::string first = "ended by a signal before every change could be stored; the changes not stored are lost\n";
  struct Case {
    std::vector<std::string> not_stored;
    std::string text;
  };
  const Case cases[] = {
      {{}, first},
      {{"2026-12-18의 우선순위"}, first + "not stored: 2026-12-18의 우선순위\n"},
      {{"2026-12-18의 우선순위", "카드 \"두 줄\n제목\" 이동"},
       first + "not stored: 2026-12-18의 우선순위\nnot stored: 카드 \"두 줄 제목\" 이동\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(changes_lost_text(c.not_stored), c.text);
  EXPECT_EQ(kChangesLostExitCode, 1);
  EXPECT_EXIT(end_after_quit_signal({"2026-12-18의 우선순위"}), ::testing::ExitedWithCode(1),
              "^ended by a signal before every change could be stored; the changes not stored are lost\n"
              "not stored: 2026-12-18의 우선순위\n$");
}

}  // namespace
}  // namespace quelmora::shell
