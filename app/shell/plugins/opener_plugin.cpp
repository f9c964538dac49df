#include "shell/plugins/opener_plugin.h"

#include <QDesktopServices>

#include "shell/web/shell_page.h"

namespace quelmora::shell {

namespace {

class OpenerPlugin : public Plugin {
 public:
  // The name the page calls it by (see the header), not a description.
  std::string name() const override { return "shell"; }

  bool handle(ShellHost&, std::string_view command, const Json& args, Responder& respond) override {
    if (command != "open") return false;
    if (!args.contains("path") || !args["path"].is_string()) {
      respond(error_reply("`path` must be a string"));
      return true;
    }
    const QUrl url(QString::fromStdString(args["path"].get<std::string>()), QUrl::StrictMode);
    if (!is_external_link(url)) {
      respond(error_reply("only web and mail addresses may be opened"));
      return true;
    }
    if (!open_external(url)) {
      respond(error_reply("no program could open " + url.toString().toStdString()));
      return true;
    }
    respond(ok_reply(nullptr));
    return true;
  }
};

}  // namespace

bool open_external(const QUrl& url) { return is_external_link(url) && QDesktopServices::openUrl(address_to_open(url)); }

std::unique_ptr<Plugin> make_opener_plugin() { return std::make_unique<OpenerPlugin>(); }

}  // namespace quelmora::shell
