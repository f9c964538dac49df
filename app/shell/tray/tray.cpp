#include "shell/tray/tray.h"

#include <QCursor>
#include <QMenu>

#include "shell/assets/embedded.h"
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
    : QSystemTrayIcon(QIcon(QPixmap::fromImage(image))), app_(app), image_(image), menu_(new QMenu()) {
  add_item(*menu_, app_, kShowItemId, QStringLiteral("Quelmora 열기"));
  add_item(*menu_, app_, kQuitItemId, QStringLiteral("종료"));
  setContextMenu(menu_.get());
  setToolTip(QString::fromLatin1(kTrayTooltip));
  connect(this, &QSystemTrayIcon::activated, this, &TrayIcon::on_activated);
}

TrayIcon::~TrayIcon() { setContextMenu(nullptr); }

void TrayIcon::on_activated(ActivationReason reason) {
  // Qt opens the context menu on its own for a right press; a left press opens it too.
  if (reason == Trigger) menu_->popup(QCursor::pos());
  if (const auto event = tray_event_for(reason)) handle_tray_click(app_, *event);
}

std::optional<TrayEvent> tray_event_for(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return TrayEvent{TrayEvent::Kind::Click, MouseButton::Left, ButtonState::Down};
    case QSystemTrayIcon::Context:
      return TrayEvent{TrayEvent::Kind::Click, MouseButton::Right, ButtonState::Down};
    case QSystemTrayIcon::MiddleClick:
      return TrayEvent{TrayEvent::Kind::Click, MouseButton::Middle, ButtonState::Down};
    case QSystemTrayIcon::DoubleClick:
      return TrayEvent{TrayEvent::Kind::DoubleClick, MouseButton::Left, ButtonState::Up};
    case QSystemTrayIcon::Unknown:
    default:
      return std::nullopt;
  }
}

Status<std::string> setup_tray(Application& app) {
  const auto png = embedded_icon_png();
  QImage image;
  if (!image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG")) {
    return Err{std::string("the tray image could not be decoded")};
  }
  image = image.convertToFormat(QImage::Format_RGBA8888);
  auto icon = std::make_unique<TrayIcon>(app, image);
  icon->show();
  app.set_tray(std::move(icon));
  return success();
}

void show_main_window(Application& app) {
  ShellWindow* window = app.get_window("main");
  if (!window) return;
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
