#include "shell/runtime/application.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>
#include <set>

#include "platform/stop_request.h"
#include "shell/runtime/fatal.h"
#include "shell/runtime/pending_saves.h"
#include "shell/runtime/qt_translations.h"
#include "shell/web/app_scheme.h"
#include "shell/web/bridge.h"
#include "shell/web/drawing_mode.h"
#include "shell/web/shell_page.h"
#include "shell/web/webview_storage.h"
#include "store/with_connection.h"

namespace quelmora::shell {

namespace {

// The two boards are the largest replies a start waits for, and the database is open
// well before the page's script has loaded and asks for them.
const std::vector<std::string> kStartReads{"get_brain_dump_items", "get_kanban_items"};

// WebRTC reaches the network past the page's Content-Security-Policy. Without a proxy,
// which the program never sets, this policy leaves it no UDP at all: no STUN request, no
// UDP relay, leaves the machine.
constexpr char kEngineSwitches[] = "--force-webrtc-ip-handling-policy=disable_non_proxied_udp";
constexpr char kEngineSwitchesVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";

// The program reads no command-line arguments; Qt still wants an argv, and the web
// engine takes its own switches from there, after the marker.
char g_arg0[] = "quelmora";
char g_engine_marker[] = "--webEngineArgs";
char g_engine_switches[] = "--force-webrtc-ip-handling-policy=disable_non_proxied_udp";
char* g_argv[] = {g_arg0, g_engine_marker, g_engine_switches, nullptr};
int g_argc = 3;

// Qt 6.4 reads the engine's switches from the environment alone once the variable is
// set (as it is to run without a GPU), and from argv only when it is not.
void add_engine_switches_to_environment() {
  if (!qEnvironmentVariableIsSet(kEngineSwitchesVariable)) return;
  QByteArray switches = qgetenv(kEngineSwitchesVariable);
  if (switches.contains(kEngineSwitches)) return;
  qputenv(kEngineSwitchesVariable, switches.trimmed() + ' ' + kEngineSwitches);
}

Status<std::string> check_context(const AppContext& context) {
  if (context.config.windows.empty()) return Err{std::string("the configuration has no window")};
  std::set<std::string> labels;
  for (const auto& window : context.config.windows) {
    if (!labels.insert(window.label).second) return Err{"two windows are labelled \"" + window.label + "\""};
    const bool page_found = std::any_of(context.assets.begin(), context.assets.end(),
                                        [&](const EmbeddedAsset& a) { return a.path == window.page; });
    if (!page_found) return Err{"the page " + window.page + " of window \"" + window.label + "\" is not embedded"};
  }
  if (context.default_icon.isNull()) return Err{std::string("the configuration has no window icon")};
  return success();
}

// How a change still on its way is named when the program ends without its answer: the
// command and, when it has one, the day it is about.
std::string on_its_way_name(const std::string& command, const Json& args) {
  std::string name = command;
  if (args.is_object()) {
    const auto date = args.find("date");
    if (date != args.end() && date->is_string()) name += " (" + date->get<std::string>() + ")";
  }
  return name + " was still on its way";
}

}  // namespace

Builder& Builder::plugin(std::unique_ptr<Plugin> plugin) {
  plugins_.push_back(std::move(plugin));
  return *this;
}

Builder& Builder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

Builder& Builder::on_window_event(WindowEventHook hook) {
  window_event_ = std::move(hook);
  return *this;
}

Builder& Builder::commands(CommandHandler handler) {
  commands_ = std::move(handler);
  return *this;
}

Builder& Builder::outside_opener(OutsideOpener opener) {
  outside_opener_ = std::move(opener);
  return *this;
}

Result<std::unique_ptr<Application>> Builder::build(AppContext context) && {
  if (auto checked = check_context(context); !checked) return Err{std::move(checked).error()};
  std::set<std::string> names;
  for (const auto& plugin : plugins_) {
    if (!names.insert(plugin->name()).second) return Err{"the plugin \"" + plugin->name() + "\" is registered twice"};
  }

  std::unique_ptr<Application> app(new Application());
  if (!QCoreApplication::instance()) {
    // The web engine describes its set-up on standard error at every start; a windowed
    // program keeps standard error for its fatal messages.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    register_app_scheme();
    add_engine_switches_to_environment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    app->owned_qt_app_ = std::make_unique<QApplication>(g_argc, g_argv);
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    return Err{std::string("the shell needs a widget application")};
  }
  QCoreApplication::setApplicationName(QString::fromStdString(context.config.product_name));
  QCoreApplication::setApplicationVersion(QString::fromStdString(context.config.version));
  // The window only hides on close; the tray decides when the program ends.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(context.default_icon)));
  // Before any dialog or message box can be asked for.
  app->qt_translations_ = install_qt_translations();

  app->context_ = std::move(context);
  app->plugins_ = std::move(plugins_);
  app->setup_ = std::move(setup_);
  app->window_event_ = std::move(window_event_);
  app->command_handler_ = std::move(commands_);
  app->outside_opener_ = std::move(outside_opener_);
  app->home_ = std::make_unique<QObject>();
  app->commands_ = std::make_unique<CommandWorker>(app->home_.get());
  // Logging out ends the program too; the session manager waits while this runs.
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, app->home_.get(),
                   [raw = app.get()](QSessionManager&) { raw->quit_for_session_end(0); });
  return app;
}

Application::~Application() {
  // The commands still queued run against the state before anything goes away.
  commands_.reset();
  // Pages before their profile (or the profile never writes its storage out), and all
  // widgets before the Qt application.
  windows_.clear();
  delete profile_;
  profile_ = nullptr;
  tray_.reset();
  state_.reset();
  plugins_.clear();
}

ShellWindow& Application::create_window(const WindowConfig& config) {
  auto window = std::make_unique<ShellWindow>(config, [this](ShellWindow& w, WindowEvent& e) {
    if (window_event_) window_event_(*this, w, e);
  });
  window->setObjectName(QString::fromStdString(config.label));
  windows_.push_back(std::move(window));
  return *windows_.back();
}

ShellWindow* Application::get_window(std::string_view label) const {
  const auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w->label() == label; });
  return it == windows_.end() ? nullptr : it->get();
}

void Application::create_web_content(ShellWindow& window, const WindowConfig& config) {
  if (!profile_) {
    // A named profile keeps the page's local storage across runs (Qt's default
    // profile is off the record).
    const QString id = QString::fromStdString(context_.config.identifier);
    const auto storage = carry_over_webview_storage(webview_storage_paths(context_.config.identifier));
    profile_ = new QWebEngineProfile(QStringLiteral("quelmora"));
    profile_->setPersistentStoragePath(QString::fromStdString(storage.string()));
    profile_->setCachePath(
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)).filePath(id + "/webview"));
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->installUrlSchemeHandler(kSchemeName, new AppSchemeHandler(context_.assets, profile_));
    QObject::connect(profile_, &QWebEngineProfile::downloadRequested, profile_,
                     [](QWebEngineDownloadRequest* download) { download->cancel(); });
  }

  auto* view = new QWebEngineView();
  auto* page = new ShellPage(
      profile_,
      [this](const QUrl& url) {
        notify_test_observer(Json{{"event", "open-external"}, {"url", url.toString().toStdString()}});
        return outside_opener_ && outside_opener_(url);
      },
      view);
  page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  view->setPage(page);
  view->setContextMenuPolicy(Qt::NoContextMenu);

  mark_drawing_mode(page);
  auto* bridge = new Bridge(*this, QString::fromStdString(config.label), page, page);
  bridge->attach();
  window.set_content(view);
}

int Application::run() {
  for (const auto& config : context_.config.windows) {
    ShellWindow& window = create_window(config);
    create_web_content(window, config);
  }
  for (const auto& plugin : plugins_) plugin->attach(*this);

  for (std::size_t i = 0; i < windows_.size(); ++i) {
    const WindowConfig& config = context_.config.windows[i];
    auto* view = windows_[i]->findChild<QWebEngineView*>();
    if (config.visible) windows_[i]->show();
    // The page starts loading while the start-up hook runs; no call from it is
    // delivered before the hook has returned, since every call enters on this thread.
    view->load(app_url(config.page));
  }

  call_setup();
  read_ahead(kStartReads);
  return run_event_loop();
}

int Application::run_event_loop() {
  if (requested_exit_) return *requested_exit_;
  loop_running_ = true;
  const int code = QApplication::exec();
  loop_running_ = false;
  return code;
}

void Application::call_setup() {
  if (!setup_) return;
  if (auto status = setup_(*this); !status) stop(status.error());
}

void Application::manage(std::unique_ptr<AppState> state) { state_ = std::move(state); }

void Application::set_tray(std::unique_ptr<QObject> tray) { tray_ = std::move(tray); }

void Application::exit(int code) {
  requested_exit_ = code;
  if (loop_running_) QCoreApplication::exit(code);
}

void Application::quit(int code) {
  if (quitting_) return;
  quitting_ = true;
  QList<QPointer<QWebEnginePage>> pages;
  for (const auto& window : windows_) {
    if (auto* view = window->findChild<QWebEngineView*>()) pages.append(view->page());
  }
  QuitSteps steps;
  steps.sent = [this] {
    // The saves the page held are on their way: from here on, what is typed would be
    // refused, so there is no window left to type in (a page that waits for failed saves
    // covers itself instead).
    if (!waiting_for_saves_) {
      for (const auto& window : windows_) window->hide();
      notify_test_observer(Json{{"event", "windows-hidden"}});
    }
    // A copy of gigabytes or an import of thousands of events gives up, leaving
    // nothing half done, rather than hold the end of the program for minutes.
    request_stop();
  };
  steps.waiting = [this] {
    // Saves keep failing: the page covers itself with what it waits for and the way to
    // end without it, and the user has to see that.
    waiting_for_saves_ = true;
    for (const auto& window : windows_) {
      window->show();
      window->raise();
      window->activateWindow();
    }
    notify_test_observer(Json{{"event", "waiting-for-saves"}});
  };
  steps.named = [this](const std::vector<std::string>& waits_for) { not_stored_ = waits_for; };
  steps.done = [this, code](bool dropped) {
    waiting_for_saves_ = false;
    for (const auto& window : windows_) window->hide();
    // Given up by the user: the saves still queued behind the one running would each
    // wait out the lock again before the program could end.
    if (dropped) commands_->drop_queued();
    commands_->close([this, code] { exit(code); });
  };
  wait_for_pending_saves(pages, std::move(steps));
}

void Application::quit_for_session_end(int code) {
  quit(code);
  QEventLoop wait;
  QTimer ready;
  QObject::connect(&ready, &QTimer::timeout, &wait, [this, &wait] {
    if (requested_exit_) wait.quit();
  });
  ready.start(10);
  QTimer::singleShot(kSessionEndWaitMs, &wait, &QEventLoop::quit);
  if (!requested_exit_) wait.exec();
}

std::vector<std::string> Application::changes_not_stored() const {
  std::vector<std::string> names = not_stored_;
  // A change sent again before the first send's answer (a day's priorities typed on) is
  // still one change.
  for (const auto& [posted, name] : changes_on_their_way_) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

void Application::invoke(const InvokeRequest& request, Responder respond) {
  if (!is_shell_command(request.command)) {
    // A change the page sends with a shorter wait for another program's hold is one it
    // sends again by itself, of what it holds and names; the user's own first send of a
    // change is named by nothing but this until its answer.
    std::optional<std::uint64_t> change;
    if (!command_only_reads(request.command) && !request.busy_wait_ms) {
      change = ++changes_posted_;
      changes_on_their_way_.emplace(*change, on_its_way_name(request.command, request.args));
    }
    // The reply is built on the worker and handed back here, where the page's channel lives.
    auto job = [this, command = request.command, args = request.args, busy = request.busy_wait_ms, respond, change]() {
      Reply reply = busy && state_ ? with_busy_wait(*state_, *busy, [&] { return answer_program_command(command, args); })
                                   : answer_program_command(command, args);
      commands_->hand_back([this, respond, change, reply = std::move(reply)]() {
        if (change) changes_on_their_way_.erase(*change);
        respond(reply);
      });
    };
    if (!commands_->post(std::move(job))) {
      if (change) changes_on_their_way_.erase(*change);
      respond(error_reply(kQuittingText));
    }
    return;
  }
  try {
    if (!context_.authority.allows(request.command, request.caller)) {
      respond(error_reply(not_allowed_text(request.command)));
      return;
    }
    const auto key = split_shell_command(request.command);
    const auto it = std::find_if(plugins_.begin(), plugins_.end(), [&](const auto& p) { return p->name() == key.part; });
    if (it == plugins_.end() || !(*it)->handle(*this, key.command, request.args, respond)) {
      respond(error_reply(not_supported_text(request.command)));
    }
  } catch (const std::exception& e) {
    respond(error_reply(e.what()));
  }
}

void Application::read_ahead(std::vector<std::string> commands) {
  commands_->post([this, commands = std::move(commands)] {
    for (const std::string& command : commands) read_ahead_[command] = run_program_command(command, Json::object());
  });
}

Reply Application::answer_program_command(const std::string& command, const Json& args) {
  if (!read_ahead_.empty()) {
    const auto kept = read_ahead_.find(command);
    if (kept != read_ahead_.end() && args.is_object() && args.empty()) {
      Reply reply = std::move(kept->second);
      read_ahead_.erase(kept);
      return reply;
    }
    // A command that may have written leaves what was read before it stale; a read
    // leaves it as true as it was.
    if (!command_only_reads(command)) read_ahead_.clear();
  }
  return run_program_command(command, args);
}

Reply Application::run_program_command(const std::string& command, const Json& args) {
  try {
    std::optional<Reply> reply = command_handler_ ? command_handler_(*this, command, args) : std::nullopt;
    return reply ? std::move(*reply) : error_reply(command_not_found_text(command));
  } catch (const std::exception& e) {
    return error_reply(e.what());
  }
}

void Application::show_notification(const QString& title, const QString& body) {
  notify_test_observer(Json{{"event", "notification"}, {"title", title.toStdString()}, {"body", body.toStdString()}});
  if (auto* icon = qobject_cast<QSystemTrayIcon*>(tray_.get())) {
    icon->showMessage(title, body, QIcon(QPixmap::fromImage(context_.default_icon)));
  }
}

void Application::notify_test_observer(const Json& event) const {
  if (test_observer_) test_observer_(event);
}

}  // namespace quelmora::shell
