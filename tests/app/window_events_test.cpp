// Closing the window hides it; nothing else the window reports changes it.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>

#include "shell/runtime/window_events.h"
#include "support.h"

namespace quelmora::shell {
namespace {

TEST(WindowEvents, CloseRequestHidesAndIsPreventedEveryTime) {
  auto app = testing::make_app_with_main_window();
  ShellWindow* window = app->get_window("main");
  for (int round = 0; round < 2; ++round) {
    window->show();
    QCloseEvent close;
    QCoreApplication::sendEvent(window, &close);
    EXPECT_FALSE(close.isAccepted()) << round;
    EXPECT_FALSE(window->isVisible()) << round;
    EXPECT_EQ(app->get_window("main"), window) << "the window is never destroyed";
  }
}

TEST(WindowEvents, OtherEventsDoNothing) {
  auto app = testing::make_app_with_main_window();
  ShellWindow* window = app->get_window("main");
  window->show();
  for (const auto kind : {WindowEvent::Kind::Resized, WindowEvent::Kind::Moved, WindowEvent::Kind::Focused,
                          WindowEvent::Kind::Unfocused}) {
    WindowEvent event(kind);
    on_window_event(*window, event);
    EXPECT_FALSE(event.close_prevented());
    EXPECT_TRUE(window->isVisible());
  }
}

TEST(WindowEvents, MainWindowFollowsItsConfiguration) {
  auto app = testing::make_app_with_main_window();
  ShellWindow* window = app->get_window("main");
  EXPECT_EQ(window->windowTitle(), "Quelmora");
  EXPECT_EQ(window->size(), QSize(1200, 800));
  EXPECT_EQ(window->minimumSize(), QSize(900, 600));
  window->resize(400, 300);
  EXPECT_EQ(window->size(), QSize(900, 600)) << "never smaller than the minimum";
}

}  // namespace
}  // namespace quelmora::shell
