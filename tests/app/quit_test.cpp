// Quitting while a long command runs: the page's saves go first, the window goes at once,
// and the long command is asked to give up instead of holding the end for minutes.
#include <gtest/gtest.h>

#include <QEvent>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include "platform/stop_request.h"
#include "shell/context/app_context.h"
#include "shell/tray/tray.h"
#include "support.h"

namespace quelmora::shell {
namespace {

using namespace std::chrono_literals;

// Notes, on the window's thread, whether the window has been hidden.
class HideWatcher : public QObject {
 public:
  std::atomic<bool> hidden{false};

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) hidden = true;
    return false;
  }
};

// "long" runs until it is asked to stop (or the test gives up on it); "save" records
// that it ran and whether a stop had been asked for by then.
class QuitWhileBusyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Builder builder;
    builder.commands([this](Application&, std::string_view command, const Json&) -> std::optional<Reply> {
      if (command == "long") {
        started.set_value();
        while (!stop_requested() && give_up.wait_for(1ms) != std::future_status::ready) {
        }
        hidden_when_stopped = watcher.hidden.load();
        stopped = stop_requested();
        return Reply{false, "\"stopped\""};
      }
      if (command == "save") {
        std::lock_guard lock(mutex);
        saves.push_back("save");
        return Reply{true, "null"};
      }
      return std::nullopt;
    });
    auto built = std::move(builder).build(build_app_context());
    ASSERT_TRUE(built) << built.error();
    app = std::move(built).value();
    window = &app->create_window(app->context().config.windows.front());
    window->show();
    window->installEventFilter(&watcher);
  }

  void TearDown() override {
    give_up_promise.set_value();
    app.reset();
    clear_stop_request();
  }

  void send(const std::string& command) {
    app->invoke(InvokeRequest{command, Json::object(), Caller{"main", true}},
                [this, command](Reply reply) { replies.push_back(command + " " + reply.text); });
  }

  HideWatcher watcher;
  std::promise<void> started;
  std::promise<void> give_up_promise;
  std::shared_future<void> give_up = give_up_promise.get_future().share();
  std::atomic<bool> hidden_when_stopped{false};
  std::atomic<bool> stopped{false};
  std::mutex mutex;
  std::vector<std::string> saves;
  std::vector<std::string> replies;
  std::unique_ptr<Application> app;
  ShellWindow* window = nullptr;
};

TEST_F(QuitWhileBusyTest, TheWindowGoesBeforeTheLongCommandIsStoppedAndTheSavesSentBeforeStillRun) {
  send("long");
  ASSERT_EQ(started.get_future().wait_for(10s), std::future_status::ready);
  send("save");
  ASSERT_TRUE(window->isVisible());

  app->quit(0);
  ASSERT_TRUE(testing::wait_until([&] { return app->requested_exit().has_value(); }, 10000))
      << "the quit waited for the long command to end by itself";
  EXPECT_EQ(app->requested_exit(), 0);
  EXPECT_TRUE(stopped) << "the long command was asked to stop";
  EXPECT_TRUE(hidden_when_stopped) << "the window was hidden before the long command ended";
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(saves, std::vector<std::string>{"save"});
  EXPECT_EQ(replies, (std::vector<std::string>{"long \"stopped\"", "save null"}));
}

TEST_F(QuitWhileBusyTest, NeitherTheTrayNorALaterStartBringsTheWindowBackWhileQuitting) {
  send("long");
  ASSERT_EQ(started.get_future().wait_for(10s), std::future_status::ready);
  app->quit(0);
  ASSERT_TRUE(testing::wait_until([&] { return watcher.hidden.load(); }));
  show_main_window(*app);
  EXPECT_FALSE(window->isVisible());
  ASSERT_TRUE(testing::wait_until([&] { return app->requested_exit().has_value(); }, 10000));
}

}  // namespace
}  // namespace quelmora::shell
