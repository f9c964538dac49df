#include "shell/tray/tray.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleHints>

#include "shell/runtime/application.h"

namespace quelmora::shell {

namespace {

QAction* add_item(QMenu& menu, Application& app, const char* id, const QString& label) {
  QAction* action = menu.addAction(label);
  action->setObjectName(QString::fromLatin1(id));
  action->setData(QString::fromLatin1(id));
  QObject::connect(action, &QAction::triggered, &menu,
                   [&app, id = std::string(id)] { handle_tray_menu(app, MenuEvent{id}); });
  return action;
}

}  // namespace

TrayIcon::TrayIcon(Application& app, const QImage& image)
    : QSystemTrayIcon(QIcon(QPixmap::fromImage(image))),
      app_(app),
      menu_(new QMenu()),
      sorter_(std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval()),
              [this](const TrayEvent& event) { on_sorted(event); }) {
  add_item(*menu_, app_, kShowItemId, QStringLiteral("Quelmora 열기"));
  add_item(*menu_, app_, kQuitItemId, QStringLiteral("종료"));
  // Trays that draw the menu themselves (over D-Bus) take it from here.
  setContextMenu(menu_.get());
  setToolTip(QString::fromLatin1(kTrayTooltip));
  connect(this, &QSystemTrayIcon::activated, this, &TrayIcon::on_activated);
  // On an XEmbed tray Qt opens the menu itself at a right press and reports a
  // double-click of the left button only; the presses on its icon widget are taken
  // here instead, so every button is sorted the same way.
  qApp->installEventFilter(this);
}

TrayIcon::~TrayIcon() { setContextMenu(nullptr); }

bool TrayIcon::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return false;
  if (!watched->isWidgetType() || !watched->inherits("QSystemTrayIconSys")) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  // Qt follows the second press of a double-click with a double-click event of its
  // own; both stand for the one press.
  const std::pair<quint64, Qt::MouseButton> press{mouse->timestamp(), mouse->button()};
  if (last_press_ == press) return true;
  last_press_ = press;
  switch (mouse->button()) {
    case Qt::LeftButton:
      on_press(MouseButton::Left, mouse->globalPosition().toPoint());
      break;
    case Qt::RightButton:
      on_press(MouseButton::Right, mouse->globalPosition().toPoint());
      break;
    case Qt::MiddleButton:
      on_press(MouseButton::Middle, mouse->globalPosition().toPoint());
      break;
    default:
      break;
  }
  return true;
}

void TrayIcon::on_activated(ActivationReason reason) {
  if (reason == DoubleClick) {
    sorter_.double_click(MouseButton::Left);
  } else if (const auto button = pressed_button(reason)) {
    on_press(*button, QCursor::pos());
  }
}

void TrayIcon::on_press(MouseButton button, QPoint at) {
  menu_at_ = at;
  sorter_.press(button);
}

void TrayIcon::on_sorted(const TrayEvent& event) {
  const bool menu_press = event.kind == TrayEvent::Kind::Click && event.button != MouseButton::Middle;
  if (menu_press) menu_->popup(menu_at_);
  handle_tray_click(app_, event);
  // A test that pressed the icon learns here that its press arrived and what it did; the
  // window's state it reads afterwards is final.
  static constexpr const char* kButtons[] = {"left", "right", "middle"};
  app_.notify_test_observer(Json{{"event", "tray-sorted"},
                                 {"kind", event.kind == TrayEvent::Kind::DoubleClick ? "double-click" : "click"},
                                 {"button", kButtons[static_cast<int>(event.button)]}});
}

std::optional<MouseButton> pressed_button(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return MouseButton::Left;
    case QSystemTrayIcon::Context:
      return MouseButton::Right;
    case QSystemTrayIcon::MiddleClick:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

Status<std::string> setup_tray(Application& app) {
  // The window icon's picture, decoded once with the context.
  const QImage& image = app.context().default_icon;
  if (image.isNull()) return Err{std::string("the tray image could not be decoded")};
  auto icon = std::make_unique<TrayIcon>(app, image);
  icon->show();
  app.set_tray(std::move(icon));
  return success();
}

void show_main_window(Application& app) {
  ShellWindow* window = app.get_window("main");
  // A quitting program has taken its window away for good, unless the end waits for saves
  // the window shows.
  if (!window || (app.quitting() && !app.waiting_for_saves())) return;
  // setVisible keeps the window's state, so a minimized window stays minimized.
  window->setVisible(true);
  if (window->isVisible() && !window->isMinimized() && !window->isActiveWindow()) {
    window->raise();
    window->activateWindow();
  }
}

void handle_tray_click(Application& app, const TrayEvent& event) {
  if (event.kind == TrayEvent::Kind::DoubleClick) show_main_window(app);
}

void handle_tray_menu(Application& app, const MenuEvent& event) {
  if (event.id == kShowItemId) {
    show_main_window(app);
  } else if (event.id == kQuitItemId) {
    app.quit(0);
  }
}

}  // namespace quelmora::shell
