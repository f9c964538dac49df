#include "shell/web/bridge.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include "shell/runtime/application.h"
#include "shell/web/app_scheme.h"

namespace quelmora::shell {

namespace {

constexpr char kOwnOriginOnlyText[] = "calls from outside the program's own page are refused";

// Loads the channel's client (served by Qt itself) and defines window.quelmora. Calls
// made before the channel is up wait for it, so the page may invoke at once.
constexpr char kBridgeScript[] = R"JS(
(function () {
  'use strict';
  if (window.quelmora || location.protocol !== 'quelmora:' || typeof qt === 'undefined') return;
  var QWebChannel = (function () {
    var module = { exports: {} };
    %1
    return module.exports.QWebChannel || QWebChannel;
  })();
  var pending = new Map();
  var nextId = 1;
  var ready = new Promise(function (resolve) {
    new QWebChannel(qt.webChannelTransport, function (channel) {
      var bridge = channel.objects.quelmora;
      bridge.replied.connect(function (id, ok, text) {
        var call = pending.get(id);
        if (!call) return;
        pending.delete(id);
        if (!ok) { call.reject(text); return; }
        try { call.resolve(JSON.parse(text)); } catch (e) { call.reject(String(e)); }
      });
      resolve(bridge);
    });
  });
  function invoke(name, args) {
    return new Promise(function (resolve, reject) {
      var text;
      try {
        text = JSON.stringify(args === undefined || args === null ? {} : args);
      } catch (e) {
        reject(String(e));
        return;
      }
      ready.then(function (bridge) {
        var id = nextId++;
        pending.set(id, { resolve: resolve, reject: reject });
        bridge.invoke(id, String(name), text);
      });
    });
  }
  Object.defineProperty(window, 'quelmora', {
    value: Object.freeze({ invoke: invoke }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
)JS";

QString web_channel_client() {
  QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

QString bridge_script_source() { return QString::fromUtf8(kBridgeScript).arg(web_channel_client()); }

}  // namespace

Bridge::Bridge(Application& app, QString window_label, QWebEnginePage* page, QObject* parent)
    : QObject(parent), app_(app), window_label_(std::move(window_label)), page_(page) {}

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

void Bridge::invoke(double call_id, const QString& command, const QString& args_json) {
  QPointer<Bridge> self(this);
  auto respond = [self, call_id](Reply reply) {
    if (self) emit self->replied(call_id, reply.ok, QString::fromStdString(reply.text));
  };

  // The channel belongs to this page alone, and the page cannot leave the program's
  // scheme; checking the document that is showing now still keeps any other origin
  // from reaching a handler should that ever change.
  const bool own_page = page_ && is_app_url(page_->url());
  if (!own_page) {
    respond(error_reply(kOwnOriginOnlyText));
    return;
  }

  Json args = parse_arguments(args_json.toStdString());
  if (args.is_discarded()) {
    respond(error_reply("the arguments are not valid JSON"));
    return;
  }
  app_.invoke(InvokeRequest{command.toStdString(), std::move(args), Caller{window_label_.toStdString(), own_page}},
              std::move(respond));
}

}  // namespace quelmora::shell
