#include "shell/tray/click_sorter.h"

#include <utility>

namespace quelmora::shell {

TrayClickSorter::TrayClickSorter(std::chrono::milliseconds interval, Sorted sorted) : sorted_(std::move(sorted)) {
  timer_.setSingleShot(true);
  // A coarse timer may fire early, and a slow double-click would then open the menu.
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(interval);
  QObject::connect(&timer_, &QTimer::timeout, [this] { settle(); });
}

void TrayClickSorter::press(MouseButton button) {
  if (pending_ == button) {
    double_click(button);
    return;
  }
  // Another button ends the wait of the first: that press was a single one.
  if (pending_) settle();
  pending_ = button;
  timer_.start();
}

void TrayClickSorter::double_click(MouseButton button) {
  timer_.stop();
  pending_.reset();
  sorted_(TrayEvent{TrayEvent::Kind::DoubleClick, button});
}

void TrayClickSorter::settle() {
  timer_.stop();
  const auto button = std::exchange(pending_, std::nullopt);
  if (button) sorted_(TrayEvent{TrayEvent::Kind::Click, *button});
}

}  // namespace quelmora::shell
