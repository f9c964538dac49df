#include "shell/runtime/pending_saves.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <memory>

namespace quelmora::shell {

namespace {

// runJavaScript hands back plain values only, not a promise's outcome: the page notes
// the settling in a flag that is then polled.
constexpr char kStartFlush[] = R"JS(
(function () {
  var flush = window.__quelmoraFlushPendingSaves;
  if (typeof flush !== 'function') return false;
  window.__quelmoraFlushSettled = false;
  Promise.resolve()
    .then(flush)
    .then(function () {}, function () {})
    .then(function () { window.__quelmoraFlushSettled = true; });
  return true;
})()
)JS";
constexpr char kFlushSettled[] = "window.__quelmoraFlushSettled === true";
constexpr int kPollIntervalMs = 20;

struct Flush {
  int starting = 0;
  int waiting = 0;
  std::function<void()> sent;
  std::function<void()> done;

  void one_started() {
    if (--starting == 0) all_sent();
  }
  void one_settled() {
    if (--waiting == 0) finish();
  }
  void all_sent() {
    if (auto call = std::exchange(sent, nullptr)) call();
  }
  void finish() {
    all_sent();
    if (auto call = std::exchange(done, nullptr)) call();
  }
};

void poll(const std::shared_ptr<Flush>& flush, QPointer<QWebEnginePage> page) {
  if (!flush->done) return;
  if (!page) {
    flush->one_settled();
    return;
  }
  page->runJavaScript(QString::fromLatin1(kFlushSettled), QWebEngineScript::MainWorld,
                      [flush, page](const QVariant& settled) {
                        if (settled.toBool()) {
                          flush->one_settled();
                        } else {
                          QTimer::singleShot(kPollIntervalMs, [flush, page] { poll(flush, page); });
                        }
                      });
}

}  // namespace

void flush_pending_saves(const QList<QPointer<QWebEnginePage>>& pages, int timeout_ms, std::function<void()> sent,
                         std::function<void()> done) {
  auto flush = std::make_shared<Flush>();
  flush->sent = std::move(sent);
  flush->done = std::move(done);
  // Both released below, once every page has been asked.
  flush->starting = 1;
  flush->waiting = 1;
  // The deadline keeps the flush alive even should a page never call back.
  QTimer::singleShot(timeout_ms, [flush] { flush->finish(); });
  for (const QPointer<QWebEnginePage>& page : pages) {
    if (!page) continue;
    ++flush->starting;
    ++flush->waiting;
    // The script has called the page's flush by the time it answers: the saves it held
    // are sent.
    page->runJavaScript(QString::fromLatin1(kStartFlush), QWebEngineScript::MainWorld,
                        [flush, page](const QVariant& started) {
                          flush->one_started();
                          if (started.toBool()) {
                            poll(flush, page);
                          } else {
                            flush->one_settled();
                          }
                        });
  }
  flush->one_started();
  flush->one_settled();
}

}  // namespace quelmora::shell
