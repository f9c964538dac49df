// Closing the window hides it while a tray can bring it back, and quits otherwise.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>

#include "shell/runtime/window_events.h"
#include "shell/tray/tray.h"
#include "support.h"

namespace quelmora::shell {
namespace {

TEST(WindowEvents, WithATrayCloseHidesAndIsPreventedEveryTime) {
  auto app = testing::make_app_with_main_window();
  ShellWindow* window = app->get_window("main");
  for (int round = 0; round < 2; ++round) {
    window->show();
    WindowEvent close(WindowEvent::Kind::CloseRequested);
    handle_close_request(*app, *window, close, true);
    EXPECT_TRUE(close.close_prevented()) << round;
    EXPECT_FALSE(window->isVisible()) << round;
    EXPECT_FALSE(app->requested_exit()) << round;
    EXPECT_EQ(app->get_window("main"), window) << "the window is never destroyed";
  }
}

// With no tray to bring it back, a hidden window would leave the program running out of
// reach: closing quits in order instead. The test platform has no tray, as a desktop
// without one.
TEST(WindowEvents, WithoutATrayCloseQuitsWithCodeZero) {
  auto app = testing::make_app_with_main_window();
  ASSERT_TRUE(setup_tray(*app));
  EXPECT_FALSE(tray_reachable(*app)) << "an icon with no tray to show it";
  ShellWindow* window = app->get_window("main");
  window->show();
  QCloseEvent close;
  QCoreApplication::sendEvent(window, &close);
  EXPECT_FALSE(close.isAccepted()) << "the page stays to finish its saves";
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(app->requested_exit(), 0);
}

TEST(WindowEvents, NoTrayIconIsNoTray) {
  auto app = testing::make_app_with_main_window();
  EXPECT_FALSE(tray_reachable(*app));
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
