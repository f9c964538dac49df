/*
 * Takes the process from launch to exit: it claims the data folder, builds the application context
 * on a helper thread, hands that context to the builder, runs the event loop and tears down in a
 * fixed order. ContextJob carries the factory to the helper thread and brings back either a
 * context or a failure text. A failed claim, context or build ends in stop(), while a normal end
 * leaves through std::exit with the loop's code.
 */
#include "shell/startup/run.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "gateway/invoke_handler.h"
#include "shell/plugins/dialog_plugin.h"
#include "shell/plugins/notification_plugin.h"
#include "shell/plugins/opener_plugin.h"
#include "shell/runtime/application.h"
#include "shell/runtime/fatal.h"
#include "shell/runtime/quit_signals.h"
#include "shell/runtime/window_events.h"
#include "shell/startup/graphics.h"
#include "shell/startup/setup.h"
#include "shell/startup/single_instance.h"
#include "shell/tray/tray.h"
#include "shell/testing/e2e_control.h"

namespace quelmora::shell {

namespace {

// Linux keeps thread names to 15 characters.
constexpr char kContextThreadName[] = "build-context";

struct ContextJob {
  const ContextFactory* factory;
  std::optional<AppContext> context;
  std::string failure;
};

void* context_thread_main(void* arg) {
  auto* job = static_cast<ContextJob*>(arg);
  // Named from inside, before any work: a name set by the creator after pthread_create can
  // land after the factory has already looked at it.
  pthread_setname_np(pthread_self(), kContextThreadName);
  // An exception leaving a thread's start function would terminate the process, so it is turned
  // into text here.
  try {
    job->context = (*job->factory)();
  } catch (const std::exception& e) {
    job->failure = e.what();
  } catch (...) {
    job->failure = "unknown error";
  }
  return nullptr;
}

}  // namespace

Result<AppContext, ContextThreadError> build_context_on_thread(const ContextFactory& factory,
                                                               std::size_t stack_size) {
  // The thread writes into this local, so it must be joined before the function returns; the join
  // also makes those writes visible here without a lock.
  ContextJob job{&factory, std::nullopt, {}};
  pthread_attr_t attr;
  int rc = pthread_attr_init(&attr);
  if (rc == 0) {
    rc = pthread_attr_setstacksize(&attr, stack_size);
    pthread_t thread{};
    if (rc == 0) rc = pthread_create(&thread, &attr, &context_thread_main, &job);
    pthread_attr_destroy(&attr);
    if (rc == 0) pthread_join(thread, nullptr);
  }
  // The pthread calls return the error number instead of setting errno. A stack size below the
  // system's minimum, for instance, gives EINVAL and ends here without the factory having run.
  if (rc != 0) return Err{ContextThreadError{ContextThreadError::Kind::NotCreated, std::strerror(rc)}};
  if (!job.context) return Err{ContextThreadError{ContextThreadError::Kind::FailedInside, job.failure}};
  return std::move(*job.context);
}

namespace {

// A later start means the user wants the window: shown, out of the minimized state, in front.
void bring_forward(Application& app) {
  // The minimized flag is cleared first because show_main_window keeps the window's state and
  // raises only a window that is not minimized.
  if (ShellWindow* window = app.get_window("main")) {
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  }
  show_main_window(app);
}

}  // namespace

void run() {
  report_failure_notices_from_environment();
  std::unique_ptr<InstanceGuard> instance;
  if (const auto data_dir = data_dir_beside_executable()) {
    auto claimed = claim_data_folder(*data_dir);
    if (!claimed) {
      if (claimed.error().answered) std::exit(0);
      stop(claimed.error().text);
    }
    // run_with leaves through std::exit, which does not unwind this frame, so the guard is not
    // destroyed and its locks last until the process ends.
    instance = std::move(claimed).value();
  }
  run_with(&build_app_context, instance.get());
}

void run_with(const ContextFactory& factory, InstanceGuard* instance) {
  Builder builder;
  builder.plugin(make_opener_plugin())
      .plugin(make_notification_plugin())
      .plugin(make_dialog_plugin())
      .setup(&setup)
      .on_window_event(&on_window_event)
      .outside_opener(&open_external)
      .commands([](Application& app, std::string_view command, const Json& args) {
        return invoke_handler(app.state(), command, args);
      });

  auto context = build_context_on_thread(factory);
  if (!context) {
    const ContextThreadError& error = context.error();
    if (error.kind == ContextThreadError::Kind::NotCreated) {
      stop("unable to create thread with 8MiB stack: " + error.text);
    }
    stop("the generated application context failed during its creation: " + error.text);
  }

  auto app = std::move(builder).build(std::move(context).value());
  if (!app) stop("error while running the application: " + app.error());
  // Qt has read its graphics variables by now; programs the shell starts later must not
  // inherit them.
  forget_graphics_variables();

  // Listening needs the Qt application, so it starts after the build. The callback keeps a raw
  // pointer, which is why listening stops before the application is destroyed.
  if (instance) instance->listen([raw = app->get()] { bring_forward(*raw); });
  attach_e2e_control_from_environment(**app);
  auto quit_signals =
      std::make_unique<QuitSignals>([raw = app->get()] { quit_on_signal(*raw, &end_after_quit_signal); });
  const int code = (*app)->run();
  quit_signals.reset();
  // The folder stays locked until the database has been closed.
  if (instance) instance->stop_listening();
  // std::exit destroys no locals, so the application has to be destroyed by hand.
  app.value().reset();
  std::exit(code);
}

}  // namespace quelmora::shell
