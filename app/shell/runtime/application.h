#pragma once
// The shell: one Qt application with its windows, web profile, tray, managed state and
// plugins, put together by Builder from the program's hooks and its context.

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTranslator>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gateway/invoke_handler.h"
#include "shell/context/app_context.h"
#include "shell/runtime/command_worker.h"
#include "shell/runtime/events.h"
#include "shell/runtime/host.h"
#include "shell/runtime/plugin.h"
#include "shell/runtime/shell_window.h"
#include "store/app_state.h"
#include "util/result.h"

class QUrl;
class QWebEngineProfile;

namespace quelmora::shell {

class Application;

using SetupHook = std::function<Status<std::string>(Application&)>;
using WindowEventHook = std::function<void(Application&, ShellWindow&, WindowEvent&)>;
// Runs one of the program's own commands; no answer means the name is none of them.
// The program hands the core's `invoke_handler` in here.
using CommandHandler = std::function<std::optional<Reply>(Application&, std::string_view, const Json&)>;
// What the end-to-end harness may observe (notifications shown, window state).
using TestObserver = std::function<void(const Json&)>;
// Opens an outside address the user followed with the system's program; false when
// refused. The program hands the opener plugin's in here.
using OutsideOpener = std::function<bool(const QUrl&)>;

inline constexpr int kSessionEndWaitMs = 5000;
inline constexpr char kQuittingText[] = "the program is ending; the command was not run";

class Builder {
 public:
  Builder& plugin(std::unique_ptr<Plugin> plugin);
  Builder& setup(SetupHook hook);
  Builder& on_window_event(WindowEventHook hook);
  Builder& commands(CommandHandler handler);
  Builder& outside_opener(OutsideOpener opener);

  // Checks the context and creates the Qt application (unless one exists, as in tests).
  Result<std::unique_ptr<Application>> build(AppContext context) &&;

 private:
  std::vector<std::unique_ptr<Plugin>> plugins_;
  SetupHook setup_;
  WindowEventHook window_event_;
  CommandHandler commands_;
  OutsideOpener outside_opener_;
};

class Application : public ShellHost {
 public:
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  const AppContext& context() const { return context_; }

  // Creates the configured windows with their web views, runs the start-up hook (a
  // failure stops the process), loads the pages and runs the event loop. Answers the
  // exit code that was requested.
  int run();
  // The event loop alone; answers the exit code requested through exit().
  int run_event_loop();

  // Creates a window from its configuration without web content (what run() does
  // first, before it adds the view; tests use it alone).
  ShellWindow& create_window(const WindowConfig& config);
  ShellWindow* get_window(std::string_view label) const;
  QWidget* window_widget(std::string_view label) const override { return get_window(label); }
  std::string product_name() const override { return context_.config.product_name; }

  // Calls the start-up hook; a failure writes its message and ends the process with 101.
  void call_setup();

  void manage(std::unique_ptr<AppState> state);
  AppState* state() const { return state_.get(); }

  void set_tray(std::unique_ptr<QObject> tray);
  QObject* tray() const { return tray_.get(); }

  // Ends the event loop with `code`; outside a running loop the code is kept for run().
  void exit(int code);
  std::optional<int> requested_exit() const { return requested_exit_; }

  // The one orderly way out: the pages send the saves they still hold, then the windows
  // are hidden and a long command still running is asked to stop. A page whose saves
  // keep failing is shown again, retrying them, until they are stored or the user gives
  // them up. A page is waited for however long it is busy; only one whose renderer has
  // ended (or that is gone) counts as done without its answer. Then the commands already
  // sent run to their end (those still queued are dropped when saves were given up), then
  // exit(code). A second call while quitting does nothing.
  void quit(int code);
  bool quitting() const { return quitting_; }
  // Quitting waits for saves the page shows it waits for: the window must stay.
  bool waiting_for_saves() const { return waiting_for_saves_; }
  // quit(code) for a session that is ending: returns once the program is ready to end,
  // or after kSessionEndWaitMs, since the session will not wait for ever.
  void quit_for_session_end(int code);
  // While quitting: the changes the pages' waits name, as last heard (the priorities of a
  // day, a card's move...), then each change sent at the user's word that is not answered
  // yet ("save_priorities (2026-12-18) was still on its way"): a page names only what
  // failed, and what it holds it sends again with a shorter wait, which is left out here.
  // Empty once everything is stored.
  std::vector<std::string> changes_not_stored() const;

  // Answers every call from the page exactly once, on this thread. The program's own
  // commands run on the command worker in the order they arrive; shell commands here.
  void invoke(const InvokeRequest& request, Responder respond) override;

  // Runs `commands` (without arguments) on the command worker now, ahead of the page,
  // and keeps their replies for the page's first calls of them without arguments. What
  // is kept answers only while nothing has changed the database: the first command that
  // does not only read (in the core's command table) drops it all.
  void read_ahead(std::vector<std::string> commands);

  QWebEngineProfile* profile() const override { return profile_; }

  // A system notification with a title and a body.
  void show_notification(const QString& title, const QString& body) override;

  void set_test_observer(TestObserver observer) { test_observer_ = std::move(observer); }
  void notify_test_observer(const Json& event) const;

 private:
  friend class Builder;
  Application() = default;

  void create_web_content(ShellWindow& window, const WindowConfig& config);
  // On the command worker.
  Reply run_program_command(const std::string& command, const Json& args);
  // On the command worker: a reply kept by read_ahead, or the command run now.
  Reply answer_program_command(const std::string& command, const Json& args);

  std::unique_ptr<QApplication> owned_qt_app_;
  std::unique_ptr<QTranslator> qt_translations_;  // removes itself from the application when destroyed
  AppContext context_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  SetupHook setup_;
  WindowEventHook window_event_;
  CommandHandler command_handler_;
  OutsideOpener outside_opener_;

  QWebEngineProfile* profile_ = nullptr;  // deleted after the pages that use it
  std::vector<std::unique_ptr<ShellWindow>> windows_;
  std::unique_ptr<QObject> tray_;
  std::unique_ptr<AppState> state_;
  // Filled and used on the command worker only, one job at a time.
  std::map<std::string, Reply> read_ahead_;
  std::optional<int> requested_exit_;
  bool loop_running_ = false;
  bool quitting_ = false;
  bool waiting_for_saves_ = false;
  std::vector<std::string> not_stored_;
  // The program's commands that may change the data, posted and not yet answered, by the
  // order they were posted in; on this thread only.
  std::map<std::uint64_t, std::string> changes_on_their_way_;
  std::uint64_t changes_posted_ = 0;
  // Declared last: replies are handed back through `home_`, and the worker is joined
  // (what it still holds runs first) before `home_` and the state go away.
  std::unique_ptr<QObject> home_;
  std::unique_ptr<CommandWorker> commands_;
  TestObserver test_observer_;
};

}  // namespace quelmora::shell
