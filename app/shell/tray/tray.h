#pragma once
// The tray icon keeps the program reachable while its window is hidden, and is the only
// place from which the user ends it.

#include <QSystemTrayIcon>
#include <memory>
#include <optional>

#include "shell/runtime/events.h"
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

// Qt reports activations, not raw mouse events: what each one means for the program.
std::optional<TrayEvent> tray_event_for(QSystemTrayIcon::ActivationReason reason);

class TrayIcon : public QSystemTrayIcon {
  Q_OBJECT
 public:
  TrayIcon(Application& app, const QImage& image);
  ~TrayIcon() override;

  QMenu* menu() const { return menu_.get(); }
  // The picture as decoded, before the platform scales or converts it.
  const QImage& image() const { return image_; }

 private:
  void on_activated(ActivationReason reason);

  Application& app_;
  QImage image_;
  std::unique_ptr<QMenu> menu_;
};

}  // namespace quelmora::shell
