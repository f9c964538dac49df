#pragma once
// SIGTERM, SIGINT and SIGHUP end the program as "종료" does. A desktop or a service
// manager sends SIGTERM at logout and shutdown and follows it with SIGKILL a few seconds
// later; left to its default, the signal would end the process at once and take with it
// every change the page still held or had not yet had stored.
//
// The handler only writes a byte into a pipe (all a signal handler may safely do); the
// main thread hears it through a socket notifier and begins the quit there.
//
// A signal ignored when the program started (SIGHUP under nohup, or a launcher that ignores
// it) stays ignored: whoever started the program asked for it to outlive that signal.

#include <signal.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;

namespace quelmora::shell {

class Application;

class QuitSignals {
 public:
  // Routes the three signals to `heard`, on the thread that creates this (it needs the
  // Qt application), but those ignored at the time. A signal that comes while `heard` runs
  // changes nothing. Only one may exist at a time.
  explicit QuitSignals(std::function<void()> heard);
  ~QuitSignals();  // each signal's action as it was before
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // False when the pipe or a handler could not be set up (the signals then keep the
  // action they had).
  bool installed() const { return notifier_ != nullptr; }

 private:
  void restore();

  int pipe_[2] = {-1, -1};
  // What each signal did before, restored on destruction; `routed_` marks those taken.
  struct sigaction previous_[3] = {};
  bool routed_[3] = {};
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void()> heard_;
  bool hearing_ = false;
};

// What a quit signal does to `app`: the bounded quit of a session that ends
// (Application::quit_for_session_end). When that is not done within its bound (saves that
// keep failing, a command that does not end, a page too busy to answer), `give_up` ends the process with the changes
// the pages still waited for and those still on their way (Application::changes_not_stored);
// those are lost, as SIGKILL would lose them a moment later.
void quit_on_signal(Application& app, const std::function<void(const std::vector<std::string>&)>& give_up);

// The exit status of a signal's quit that ended before every change was stored.
inline constexpr int kChangesLostExitCode = 1;

// What end_after_quit_signal writes on standard error: a line that says changes were lost,
// then one line per change not stored, as Application::changes_not_stored names it.
std::string changes_lost_text(const std::vector<std::string>& not_stored);

// The process's end when the bounded quit did not finish: changes_lost_text on standard
// error and kChangesLostExitCode, without waiting for anything more.
[[noreturn]] void end_after_quit_signal(const std::vector<std::string>& not_stored);

}  // namespace quelmora::shell
