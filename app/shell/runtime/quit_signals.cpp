#include "shell/runtime/quit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <utility>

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

bool ignored(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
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
  for (std::size_t i = 0; i < std::size(kQuitSignals); ++i) {
    const bool known = ::sigaction(kQuitSignals[i], nullptr, &previous_[i]) == 0;
    if (known && ignored(previous_[i])) continue;
    if (!known || !set_action(kQuitSignals[i], &on_quit_signal)) {
      restore();
      g_write_end = -1;
      notifier_.reset();
      return;
    }
    routed_[i] = true;
  }
}

void QuitSignals::restore() {
  for (std::size_t i = 0; i < std::size(kQuitSignals); ++i) {
    if (std::exchange(routed_[i], false)) ::sigaction(kQuitSignals[i], &previous_[i], nullptr);
  }
}

QuitSignals::~QuitSignals() {
  restore();
  g_write_end = -1;
  notifier_.reset();
  for (const int fd : pipe_) {
    if (fd >= 0) ::close(fd);
  }
}

void quit_on_signal(Application& app, const std::function<void(const std::vector<std::string>&)>& give_up) {
  app.quit_for_session_end(0);
  if (!app.requested_exit()) give_up(app.changes_not_stored());
}

std::string changes_lost_text(const std::vector<std::string>& not_stored) {
  std::string text = "ended by a signal before every change could be stored; the changes not stored are lost\n";
  for (const std::string& name : not_stored) {
    text += "not stored: ";
    // One line per change, whatever its name holds (a card's title may hold a line break).
    for (const char c : name) text += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
    text += '\n';
  }
  return text;
}

void end_after_quit_signal(const std::vector<std::string>& not_stored) {
  const std::string text = changes_lost_text(not_stored);
  for (std::size_t written = 0; written < text.size();) {
    const ssize_t n = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  std::_Exit(kChangesLostExitCode);
}

}  // namespace quelmora::shell
