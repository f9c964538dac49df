// The tray icon, its menu and the two handlers, driven with synthetic events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QMenu>
#include <QTimer>

#include "shell/tray/tray.h"
#include "support.h"

namespace quelmora::shell {
namespace {

class TrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = testing::make_app_with_main_window();
    ASSERT_TRUE(setup_tray(*app));
    tray = qobject_cast<TrayIcon*>(app->tray());
    ASSERT_NE(tray, nullptr);
    window = app->get_window("main");
    ASSERT_NE(window, nullptr);
  }

  std::unique_ptr<Application> app;
  TrayIcon* tray = nullptr;
  ShellWindow* window = nullptr;
};

TEST_F(TrayTest, IconTooltipAndMenu) {
  EXPECT_EQ(tray->toolTip(), "Quelmora");
  ASSERT_EQ(tray->contextMenu(), tray->menu());
  const auto actions = tray->menu()->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0]->text(), QString::fromUtf8("Quelmora 열기"));
  EXPECT_EQ(actions[0]->data().toString(), "show");
  EXPECT_EQ(actions[1]->text(), QString::fromUtf8("종료"));
  EXPECT_EQ(actions[1]->data().toString(), "quit");
  for (auto* action : actions) {
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(action->icon().isNull());
    EXPECT_TRUE(action->shortcut().isEmpty());
  }
  // The tray shows the window icon's picture, pixel for pixel.
  EXPECT_EQ(tray->image(), app->context().default_icon);
  EXPECT_FALSE(tray->icon().isNull());
}

TEST_F(TrayTest, DoubleClickWithAnyButtonShowsTheWindow) {
  for (const MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
    window->hide();
    handle_tray_click(*app, TrayEvent{TrayEvent::Kind::DoubleClick, button, ButtonState::Up});
    EXPECT_TRUE(window->isVisible()) << static_cast<int>(button);
  }
}

TEST_F(TrayTest, OtherTrayEventsLeaveTheWindowAlone) {
  using K = TrayEvent::Kind;
  const std::vector<TrayEvent> events = {
      {K::Click, MouseButton::Left, ButtonState::Down},  {K::Click, MouseButton::Left, ButtonState::Up},
      {K::Click, MouseButton::Right, ButtonState::Down}, {K::Click, MouseButton::Middle, ButtonState::Up},
      {K::Enter, MouseButton::Left, ButtonState::Up},    {K::Move, MouseButton::Left, ButtonState::Up},
      {K::Leave, MouseButton::Left, ButtonState::Up},
  };
  window->hide();
  for (const auto& event : events) handle_tray_click(*app, event);
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(app->requested_exit());
}

TEST_F(TrayTest, MenuItems) {
  window->hide();
  handle_tray_menu(*app, MenuEvent{"SHOW"});
  handle_tray_menu(*app, MenuEvent{"other"});
  EXPECT_FALSE(window->isVisible()) << "ids are compared exactly";
  EXPECT_FALSE(app->requested_exit());

  handle_tray_menu(*app, MenuEvent{"show"});
  EXPECT_TRUE(window->isVisible());

  window->hide();
  handle_tray_menu(*app, MenuEvent{"quit"});
  EXPECT_EQ(app->requested_exit(), 0);
}

TEST_F(TrayTest, QuitEndsTheRunningLoopWithCodeZeroWhileHidden) {
  window->hide();
  // Through the menu's own action, as a click on "종료" would.
  QTimer::singleShot(0, [this] { tray->menu()->actions()[1]->trigger(); });
  QTimer::singleShot(5000, [] { QCoreApplication::exit(77); });  // a safety net, never reached
  EXPECT_EQ(app->run_event_loop(), 0);
}

TEST_F(TrayTest, MinimizedWindowIsNotRestored) {
  window->showMinimized();
  window->hide();
  handle_tray_click(*app, TrayEvent{TrayEvent::Kind::DoubleClick, MouseButton::Left, ButtonState::Up});
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->isMinimized());
}

TEST_F(TrayTest, MissingMainWindowIsIgnored) {
  auto bare = testing::make_app();
  ASSERT_TRUE(setup_tray(*bare));
  handle_tray_click(*bare, TrayEvent{TrayEvent::Kind::DoubleClick, MouseButton::Left, ButtonState::Up});
  handle_tray_menu(*bare, MenuEvent{"show"});
  EXPECT_FALSE(bare->requested_exit());
}

TEST_F(TrayTest, LeftPressOpensTheMenu) {
  emit tray->activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(tray->menu()->isVisible());
  tray->menu()->hide();
}

TEST(TrayEventMapping, ActivationsBecomeTrayEvents) {
  using K = TrayEvent::Kind;
  const auto trigger = tray_event_for(QSystemTrayIcon::Trigger);
  ASSERT_TRUE(trigger);
  EXPECT_EQ(trigger->kind, K::Click);
  EXPECT_EQ(trigger->button, MouseButton::Left);
  EXPECT_EQ(tray_event_for(QSystemTrayIcon::Context)->button, MouseButton::Right);
  EXPECT_EQ(tray_event_for(QSystemTrayIcon::MiddleClick)->button, MouseButton::Middle);
  EXPECT_EQ(tray_event_for(QSystemTrayIcon::DoubleClick)->kind, K::DoubleClick);
  EXPECT_FALSE(tray_event_for(QSystemTrayIcon::Unknown));
}

}  // namespace
}  // namespace quelmora::shell
