// The tray icon, its menu and the two handlers, driven with synthetic events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QStyleHints>
#include <QTimer>

#include "shell/tray/tray.h"
#include "support.h"

namespace quelmora::shell {
namespace {

// Runs the event loop until `done` holds (timers fire only in it, so presses made
// without it in between are always within the double-click interval).
bool run_events_until(const std::function<bool()>& done, int timeout_ms = 10000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeout_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

int double_click_interval() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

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
  // The tray is given the window icon's picture as the context decoded it.
  EXPECT_FALSE(tray->icon().isNull());
  EXPECT_EQ(tray->icon().availableSizes(), QList<QSize>{QSize(32, 32)});
}

TEST_F(TrayTest, DoubleClickWithAnyButtonShowsTheWindow) {
  for (const MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
    window->hide();
    handle_tray_click(*app, TrayEvent{TrayEvent::Kind::DoubleClick, button});
    EXPECT_TRUE(window->isVisible()) << static_cast<int>(button);
  }
}

TEST_F(TrayTest, OtherTrayEventsLeaveTheWindowAlone) {
  using K = TrayEvent::Kind;
  const std::vector<TrayEvent> events = {
      {K::Click, MouseButton::Left},
      {K::Click, MouseButton::Right},
      {K::Click, MouseButton::Middle},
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
  handle_tray_click(*app, TrayEvent{TrayEvent::Kind::DoubleClick, MouseButton::Left});
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->isMinimized());
}

TEST_F(TrayTest, MissingMainWindowIsIgnored) {
  auto bare = testing::make_app();
  ASSERT_TRUE(setup_tray(*bare));
  handle_tray_click(*bare, TrayEvent{TrayEvent::Kind::DoubleClick, MouseButton::Left});
  handle_tray_menu(*bare, MenuEvent{"show"});
  EXPECT_FALSE(bare->requested_exit());
}

// One press of the left or the right button opens the menu once the double-click
// interval has passed without a second press; the middle button opens nothing.
TEST_F(TrayTest, ASinglePressOpensTheMenuAfterTheDoubleClickInterval) {
  const struct {
    QSystemTrayIcon::ActivationReason press;
    bool menu;
  } cases[] = {{QSystemTrayIcon::Trigger, true}, {QSystemTrayIcon::Context, true}, {QSystemTrayIcon::MiddleClick, false}};
  for (const auto& c : cases) {
    window->hide();
    QElapsedTimer clock;
    clock.start();
    emit tray->activated(c.press);
    EXPECT_FALSE(tray->menu()->isVisible()) << c.press << ": a second press may still follow";
    ASSERT_TRUE(run_events_until([&] { return !tray->sorting_click(); })) << c.press;
    EXPECT_GE(clock.elapsed(), double_click_interval()) << c.press;
    EXPECT_EQ(tray->menu()->isVisible(), c.menu) << c.press;
    EXPECT_FALSE(window->isVisible()) << c.press;
    tray->menu()->hide();
  }
}

// The menu of the first press would take the second press: a double-click with any
// button must reach the window instead, and no menu is left open.
TEST_F(TrayTest, TwoPressesWithinTheIntervalShowTheWindowWithAnyButton) {
  for (const auto press : {QSystemTrayIcon::Trigger, QSystemTrayIcon::Context, QSystemTrayIcon::MiddleClick}) {
    window->hide();
    emit tray->activated(press);
    emit tray->activated(press);
    EXPECT_TRUE(window->isVisible()) << press;
    EXPECT_FALSE(tray->sorting_click()) << press << ": nothing is left waiting to open the menu";
    EXPECT_FALSE(tray->menu()->isVisible()) << press;
  }
}

// Qt's own double-click report of the left button follows its first press.
TEST_F(TrayTest, ThePlatformsDoubleClickShowsTheWindowWithoutAMenu) {
  window->hide();
  emit tray->activated(QSystemTrayIcon::Trigger);
  emit tray->activated(QSystemTrayIcon::DoubleClick);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(tray->sorting_click());
  EXPECT_FALSE(tray->menu()->isVisible());
}

TEST(TrayEventMapping, ActivationsStandForPresses) {
  EXPECT_EQ(pressed_button(QSystemTrayIcon::Trigger), MouseButton::Left);
  EXPECT_EQ(pressed_button(QSystemTrayIcon::Context), MouseButton::Right);
  EXPECT_EQ(pressed_button(QSystemTrayIcon::MiddleClick), MouseButton::Middle);
  EXPECT_FALSE(pressed_button(QSystemTrayIcon::DoubleClick));
  EXPECT_FALSE(pressed_button(QSystemTrayIcon::Unknown));
}

// Presses, each either at once after the previous one (within the interval: no event
// is processed in between) or after the interval has run out, and what the sorter makes
// of them.
TEST(TrayClickSorter, PressesBecomeSinglePressesOrDoubleClicks) {
  using K = TrayEvent::Kind;
  using B = MouseButton;
  struct Press {
    B button;
    bool after_the_interval;
  };
  struct Sorted {
    K kind;
    B button;
    bool operator==(const Sorted&) const = default;
  };
  const struct {
    const char* what;
    std::vector<Press> presses;
    std::vector<Sorted> sorted;
  } cases[] = {
      {"one press", {{B::Left, false}}, {{K::Click, B::Left}}},
      {"two quick presses", {{B::Left, false}, {B::Left, false}}, {{K::DoubleClick, B::Left}}},
      {"two quick right presses", {{B::Right, false}, {B::Right, false}}, {{K::DoubleClick, B::Right}}},
      {"two quick middle presses", {{B::Middle, false}, {B::Middle, false}}, {{K::DoubleClick, B::Middle}}},
      {"two slow presses", {{B::Left, false}, {B::Left, true}}, {{K::Click, B::Left}, {K::Click, B::Left}}},
      {"two buttons", {{B::Left, false}, {B::Right, false}}, {{K::Click, B::Left}, {K::Click, B::Right}}},
      {"a double-click, then one press",
       {{B::Right, false}, {B::Right, false}, {B::Right, false}},
       {{K::DoubleClick, B::Right}, {K::Click, B::Right}}},
  };
  for (const auto& c : cases) {
    std::vector<Sorted> sorted;
    TrayClickSorter sorter(std::chrono::milliseconds(50),
                           [&](const TrayEvent& event) { sorted.push_back({event.kind, event.button}); });
    for (const Press& press : c.presses) {
      if (press.after_the_interval) ASSERT_TRUE(run_events_until([&] { return !sorter.waiting(); })) << c.what;
      sorter.press(press.button);
    }
    ASSERT_TRUE(run_events_until([&] { return !sorter.waiting(); })) << c.what;
    EXPECT_EQ(sorted, c.sorted) << c.what;
  }
}

}  // namespace
}  // namespace quelmora::shell
