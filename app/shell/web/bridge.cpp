#include "shell/web/bridge.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include "shell/runtime/host.h"
#include "shell/web/app_scheme.h"
#include "shell/web/bridge_script.h"
#include "shell/web/call_limit.h"
#include "store/with_connection.h"

namespace quelmora::shell {

namespace {

constexpr char kOwnOriginOnlyText[] = "calls from outside the program's own page are refused";

QString web_channel_client() {
  QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

}  // namespace

static_assert(kCommandBusyWaitMs == 5000, "kBusyWaitRefusedText names the core's own wait");

QString call_limit_declaration() {
  const Json limit{{"maxChars", kMaxCallChars}, {"tooLargeText", kCallTooLargeText}};
  return QStringLiteral("var CALL_LIMIT = ") + QString::fromStdString(limit.dump()) + QStringLiteral(";\n");
}

namespace {

// Qt's channel client (served by Qt itself), the call limit and the script that defines
// window.quelmora with them, in one function of their own so that none adds to the page's
// globals.
QString bridge_script_source() {
  return QStringLiteral("(function () {\n") + web_channel_client() + QStringLiteral("\n") + call_limit_declaration() +
         QString::fromUtf8(kBridgeScript) + QStringLiteral("\n})();\n");
}

}  // namespace

Bridge::Bridge(ShellHost& host, QString window_label, QWebEnginePage* page, QObject* parent)
    : QObject(parent), host_(host), window_label_(std::move(window_label)), page_(page) {}

void Bridge::attach() {
  auto* channel = new QWebChannel(page_);
  channel->registerObject(QStringLiteral("quelmora"), this);
  page_->setWebChannel(channel, QWebEngineScript::MainWorld);

  QWebEngineScript script;
  script.setName(QStringLiteral("quelmora-bridge"));
  script.setSourceCode(bridge_script_source());
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  page_->scripts().insert(script);
}

QUrl Bridge::showing() const { return page_ ? page_->url() : QUrl(); }

void Bridge::invoke(double call_id, const QString& command, const QString& args_json) {
  call(call_id, command, args_json, std::nullopt);
}

void Bridge::invoke_with_busy_wait(double call_id, const QString& command, const QString& args_json,
                                   double busy_wait_ms) {
  call(call_id, command, args_json, busy_wait_ms);
}

void Bridge::call(double call_id, const QString& command, const QString& args_json,
                  std::optional<double> busy_wait_ms) {
  QPointer<Bridge> self(this);
  auto respond = [self, call_id](Reply reply) {
    if (self) emit self->replied(call_id, reply.ok, QString::fromStdString(reply.text));
  };

  // Refused before a character of it is copied, converted or parsed (the page's side
  // refuses it before sending; this holds for a message sent past that side).
  if (!call_fits(command.size(), args_json.size())) {
    respond(error_reply(kCallTooLargeText));
    return;
  }

  // The channel belongs to this page alone, and the page cannot leave the program's
  // scheme; checking the document that is showing now still keeps any other origin
  // from reaching a handler should that ever change.
  const bool own_page = is_app_url(showing());
  if (!own_page) {
    respond(error_reply(kOwnOriginOnlyText));
    return;
  }

  // Never longer than the core's own wait, never negative (NaN is neither). Anything else
  // is the page's mistake, told as such: run with the full wait or none, the command would
  // hold reads up for seconds or fail at the first hold.
  std::optional<int> busy_wait;
  if (busy_wait_ms) {
    const double ms = *busy_wait_ms;
    if (!(ms >= 0 && ms <= kCommandBusyWaitMs)) {
      respond(error_reply(kBusyWaitRefusedText));
      return;
    }
    busy_wait = static_cast<int>(ms);
  }

  auto args = parse_arguments(args_json.toStdString());
  if (!args) {
    respond(error_reply(std::move(args).error()));
    return;
  }
  host_.invoke(
      InvokeRequest{command.toStdString(), std::move(args).value(), Caller{window_label_.toStdString(), own_page},
                    busy_wait},
      std::move(respond));
}

}  // namespace quelmora::shell
