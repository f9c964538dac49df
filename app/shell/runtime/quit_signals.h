#pragma once
// SIGTERM, SIGINT and SIGHUP end the program as "종료" does. A desktop or a service
// manager sends SIGTERM at logout and shutdown and follows it with SIGKILL a few seconds
// later; left to its default, the signal would end the process at once and take with it
// every change the page still held or had not yet had stored.
//
// The handler only writes a byte into a pipe (all a signal handler may safely do); the
// main thread hears it through a socket notifier and begins the quit there.

#include <functional>
#include <memory>

class QSocketNotifier;

namespace quelmora::shell {

class Application;

class QuitSignals {
 public:
  // Routes the three signals to `heard`, on the thread that creates this (it needs the
  // Qt application). A signal that comes while `heard` runs changes nothing. Only one
  // may exist at a time.
  explicit QuitSignals(std::function<void()> heard);
  ~QuitSignals();  // the signals' default action again
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // False when the pipe or a handler could not be set up (the signals then keep their
  // default action).
  bool installed() const { return notifier_ != nullptr; }

 private:
  int pipe_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void()> heard_;
  bool hearing_ = false;
};

// What a quit signal does to `app`: the bounded quit of a session that ends
// (Application::quit_for_session_end). When that is not done within its bound (saves that
// keep failing, a command that does not end), `give_up` ends the process; the changes
// not stored by then are lost, as SIGKILL would lose them a moment later.
void quit_on_signal(Application& app, const std::function<void()>& give_up);

// The process's end when the bounded quit did not finish: a line on standard error and
// exit code 0, as for a quit, without waiting for anything more.
[[noreturn]] void end_after_quit_signal();

}  // namespace quelmora::shell
