#pragma once
// The tray icon keeps the program reachable while its window is hidden, and is the only
// place from which the user ends it.

#include <QImage>
#include <QPoint>
#include <QSystemTrayIcon>
#include <memory>
#include <optional>

#include "shell/runtime/events.h"
#include "shell/tray/click_sorter.h"
#include "util/result.h"

class QMenu;

namespace quelmora::shell {

class Application;

inline constexpr char kTrayTooltip[] = "Quelmora";
inline constexpr char kShowItemId[] = "show";
inline constexpr char kQuitItemId[] = "quit";

// Builds the icon with its menu ("Quelmora 열기" above "종료") and hands it to the
// application, which keeps it for the rest of the process.
Status<std::string> setup_tray(Application& app);

void handle_tray_click(Application& app, const TrayEvent& event);
void handle_tray_menu(Application& app, const MenuEvent& event);

// Shows the window "main" as it is (a minimized window stays minimized) and gives it
// the focus when it can take it.
void show_main_window(Application& app);

// The button behind an activation that stands for one press on the icon.
std::optional<MouseButton> pressed_button(QSystemTrayIcon::ActivationReason reason);

// Presses of the left and the right button open the menu, a double-click with any
// button shows the window; every event also reaches handle_tray_click.
class TrayIcon : public QSystemTrayIcon {
  Q_OBJECT
 public:
  TrayIcon(Application& app, const QImage& image);
  ~TrayIcon() override;

  QMenu* menu() const { return menu_.get(); }
  // True while a press waits to learn whether a second one follows.
  bool sorting_click() const { return sorter_.waiting(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void on_activated(ActivationReason reason);
  void on_press(MouseButton button, QPoint at);
  void on_sorted(const TrayEvent& event);

  Application& app_;
  std::unique_ptr<QMenu> menu_;
  TrayClickSorter sorter_;
  QPoint menu_at_;
  std::optional<std::pair<quint64, Qt::MouseButton>> last_press_;
};

}  // namespace quelmora::shell
