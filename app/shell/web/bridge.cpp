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
//
// The two boards are the largest replies a start waits for. They are asked for as soon
// as the channel is up, so the core reads them and the channel carries them while the
// page's own script is still loading; the page's first call for each, with no
// arguments, then takes the reply held here. Any program command sent in between that
// is not one of the reads below may have changed the boards, so it drops what is held;
// the shell's own calls (plugin:...) never touch the database.
constexpr char kBridgeScript[] = R"JS(
(function () {
  'use strict';
  if (window.quelmora || location.protocol !== 'quelmora:' || typeof qt === 'undefined') return;
  var QWebChannel = (function () {
    var module = { exports: {} };
    %1
    return module.exports.QWebChannel || QWebChannel;
  })();
  var EARLY_READS = ['get_brain_dump_items', 'get_kanban_items'];
  var READS_THAT_KEEP_THEM = EARLY_READS.concat([
    'get_priorities', 'get_time_blocks', 'get_incomplete_priorities', 'get_dates_with_data'
  ]);
  var NO_ARGUMENTS = '{}';
  var pending = new Map();
  var held = new Map();
  var nextId = 1;
  function send(bridge, name, text) {
    return new Promise(function (resolve, reject) {
      var id = nextId++;
      pending.set(id, { resolve: resolve, reject: reject });
      bridge.invoke(id, name, text);
    });
  }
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
      EARLY_READS.forEach(function (name) {
        var reply = send(bridge, name, NO_ARGUMENTS);
        // Held until asked for; a failure is the asker's to handle, not an unhandled one.
        reply.catch(function () {});
        held.set(name, reply);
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
      name = String(name);
      ready.then(function (bridge) {
        var early = text === NO_ARGUMENTS ? held.get(name) : undefined;
        if (early) {
          held.delete(name);
          early.then(resolve, reject);
          return;
        }
        if (READS_THAT_KEEP_THEM.indexOf(name) < 0 && name.indexOf('plugin:') !== 0) held.clear();
        send(bridge, name, text).then(resolve, reject);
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

  auto args = parse_arguments(args_json.toStdString());
  if (!args) {
    respond(error_reply(std::move(args).error()));
    return;
  }
  app_.invoke(
      InvokeRequest{command.toStdString(), std::move(args).value(), Caller{window_label_.toStdString(), own_page}},
      std::move(respond));
}

}  // namespace quelmora::shell
