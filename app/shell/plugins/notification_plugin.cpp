/*
 * Brings two sources of notifications to the same host call: those the web engine presents for the
 * page, and the plugin's "notify" command. The presenter is installed by attach(), which needs the
 * profile to exist; Application::run() therefore creates the web content before it attaches the
 * plugins.
 */
#include "shell/plugins/notification_plugin.h"

#include <QWebEngineNotification>
#include <QWebEngineProfile>

#include "shell/runtime/host.h"
#include "shell/web/app_scheme.h"

namespace quelmora::shell {

namespace {

class NotificationPlugin : public Plugin {
 public:
  std::string name() const override { return "notification"; }

  void attach(ShellHost& host) override {
    if (!host.profile()) return;
    // The presenter keeps a reference to the host, so the host must outlive the profile;
    // Application deletes its profile in its own destructor.
    host.profile()->setNotificationPresenter([&host](std::unique_ptr<QWebEngineNotification> notification) {
      // A notification from another origin is dropped here without being shown.
      if (!is_app_url(notification->origin())) return;
      host.show_notification(notification->title(), notification->message());
      // Tells the page its notification was displayed, which fires its show event.
      notification->show();
    });
  }

  bool handle(ShellHost& host, std::string_view command, const Json& args, Responder& respond) override {
    if (command == "is_permission_granted") {
      respond(ok_reply(true));
      return true;
    }
    if (command == "request_permission") {
      respond(ok_reply("granted"));
      return true;
    }
    if (command == "notify") {
      // The fields may sit under `options` or directly in the arguments.
      const Json* options = &args;
      if (args.contains("options") && args["options"].is_object()) options = &args["options"];
      const auto text = [&](const char* key) -> Result<QString> {
        if (!options->contains(key) || (*options)[key].is_null()) return QString();
        if (!(*options)[key].is_string()) return Err{std::string("notification `") + key + "` must be a string"};
        return QString::fromStdString((*options)[key].get<std::string>());
      };
      // Both are read before anything is shown, so a bad body does not leave a half-filled
      // notification; with both bad, the title's error is reported.
      auto title = text("title");
      auto body = text("body");
      if (!title) {
        respond(error_reply(title.error()));
      } else if (!body) {
        respond(error_reply(body.error()));
      } else {
        host.show_notification(*title, *body);
        respond(ok_reply(nullptr));
      }
      return true;
    }
    return false;
  }
};

}  // namespace

std::unique_ptr<Plugin> make_notification_plugin() { return std::make_unique<NotificationPlugin>(); }

}  // namespace quelmora::shell
