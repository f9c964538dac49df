/*
 * Helpers that let a test act on the application from a single thread. The application is
 * assembled by a Builder with the program's plugins, window-event hook and command handler.
 * Waiting means pumping Qt's event loop in short rounds, and invoke_sync rests on this to turn a
 * callback's answer into a return value.
 */
#include "support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <fstream>
#include <thread>
#include <sstream>

#include "shell/plugins/dialog_plugin.h"
#include "shell/plugins/notification_plugin.h"
#include "shell/plugins/opener_plugin.h"
#include "shell/runtime/window_events.h"

namespace quelmora::shell::testing {

namespace fs = std::filesystem;

void write_file(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::unique_ptr<Application> make_app(SetupHook setup) {
  Builder builder;
  builder.plugin(make_opener_plugin())
      .plugin(make_notification_plugin())
      .plugin(make_dialog_plugin())
      .setup(std::move(setup))
      .on_window_event(&on_window_event)
      .commands([](Application& app, std::string_view command, const Json& args) {
        return invoke_handler(app.state(), command, args);
      });
  auto app = std::move(builder).build(build_app_context());
  if (!app) throw std::runtime_error(app.error());
  return std::move(app).value();
}

std::unique_ptr<Application> make_app_with_main_window() {
  auto app = make_app();
  app->create_window(app->context().config.windows.front());
  return app;
}

Reply invoke_sync(Application& app, const std::string& command, const Json& args, Caller caller) {
  // Counted apart from the reply, since a second reply would overwrite the first unseen.
  std::optional<Reply> answer;
  int answers = 0;
  app.invoke(InvokeRequest{command, args, std::move(caller)}, [&](Reply reply) {
    ++answers;
    answer = std::move(reply);
  });
  wait_until([&] { return answers > 0; });
  // A second answer would come in through the same queue, right behind the first.
  QCoreApplication::processEvents();
  // After a timeout the count is still 0, so this fails and the caller gets the fallback reply.
  EXPECT_EQ(answers, 1) << command;
  return answer.value_or(Reply{false, "no answer"});
}

bool wait_until(const std::function<bool()>& done, int timeout_ms) {
  QElapsedTimer clock;
  clock.start();
  // The condition is tested before the clock, so one that already holds succeeds even with a
  // timeout of 0.
  while (!done()) {
    if (clock.elapsed() > timeout_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // processEvents returns at once when nothing is pending; the sleep keeps the loop from
    // spinning.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace quelmora::shell::testing
