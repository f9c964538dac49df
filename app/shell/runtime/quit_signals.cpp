#include "shell/runtime/quit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>

#include "shell/runtime/application.h"

namespace quelmora::shell {

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Read by the handler; set only while no handler can run (before sigaction, after reset).
volatile sig_atomic_t g_write_end = -1;

void on_quit_signal(int) {
  const int saved = errno;
  const int fd = g_write_end;
  // A full pipe already holds a wake-up; the byte's value carries nothing.
  if (fd >= 0) (void)!::write(fd, "q", 1);
  errno = saved;
}

bool set_action(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return ::sigaction(signal_number, &action, nullptr) == 0;
}

}  // namespace

QuitSignals::QuitSignals(std::function<void()> heard) : heard_(std::move(heard)) {
  if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    pipe_[0] = pipe_[1] = -1;
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
    char drained[64];
    while (::read(pipe_[0], drained, sizeof drained) > 0) {
    }
    // The quit runs the event loop while it waits, where a second signal is heard too;
    // the first one's bounded wait already ends the program.
    if (hearing_ || !heard_) return;
    hearing_ = true;
    heard_();
    hearing_ = false;
  });
  g_write_end = pipe_[1];
  for (const int signal_number : kQuitSignals) {
    if (!set_action(signal_number, &on_quit_signal)) {
      for (const int undone : kQuitSignals) set_action(undone, SIG_DFL);
      g_write_end = -1;
      notifier_.reset();
      return;
    }
  }
}

QuitSignals::~QuitSignals() {
  if (notifier_) {
    for (const int signal_number : kQuitSignals) set_action(signal_number, SIG_DFL);
  }
  g_write_end = -1;
  notifier_.reset();
  for (const int fd : pipe_) {
    if (fd >= 0) ::close(fd);
  }
}

void quit_on_signal(Application& app, const std::function<void()>& give_up) {
  app.quit_for_session_end(0);
  if (!app.requested_exit()) give_up();
}

void end_after_quit_signal() {
  static constexpr char kLost[] =
      "ended by a signal before every change could be stored; the changes not stored are lost\n";
  (void)!::write(STDERR_FILENO, kLost, sizeof kLost - 1);
  std::_Exit(0);
}

}  // namespace quelmora::shell
