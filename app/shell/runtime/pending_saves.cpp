#include "shell/runtime/pending_saves.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <memory>

namespace quelmora::shell {

namespace {

// runJavaScript hands back plain values only, not a promise's outcome: the page keeps its
// stage, which is then polled.
constexpr char kBeginQuit[] = R"JS(
(function () {
  var begin = window.__quelmoraBeginQuit;
  if (typeof begin !== 'function' || typeof window.__quelmoraQuitStage !== 'function') return false;
  begin().then(function () {}, function () {});
  return String(window.__quelmoraQuitStage());
})()
)JS";
constexpr char kQuitStage[] = R"JS(
(function () {
  try { return String(window.__quelmoraQuitStage()); } catch (e) { return 'done'; }
})()
)JS";
constexpr int kPollIntervalMs = 50;

struct Wait {
  int starting = 0;
  int waiting = 0;
  bool dropped = false;
  QuitSteps steps;

  void one_started() {
    if (--starting == 0) all_sent();
  }
  void one_settled() {
    if (--waiting == 0) finish();
  }
  void all_sent() {
    if (auto call = std::exchange(steps.sent, nullptr)) call();
  }
  void page_waits() {
    if (auto call = std::exchange(steps.waiting, nullptr)) call();
  }
  void finish() {
    all_sent();
    steps.waiting = nullptr;
    if (auto call = std::exchange(steps.done, nullptr)) call(dropped);
  }
};

// One page's polling; `silence` ends the page's part when no answer comes back in time.
struct PagePoll {
  std::shared_ptr<Wait> wait;
  QPointer<QWebEnginePage> page;
  std::unique_ptr<QTimer> silence;
  bool started = false;
  bool settled = false;

  void start() {
    if (!std::exchange(started, true)) wait->one_started();
  }
  void settle() {
    start();
    if (std::exchange(settled, true)) return;
    silence->stop();
    wait->one_settled();
  }
};

void poll(const std::shared_ptr<PagePoll>& poller) {
  if (poller->settled || !poller->wait->steps.done) return;
  if (!poller->page) {
    poller->settle();
    return;
  }
  poller->page->runJavaScript(QString::fromLatin1(kQuitStage), QWebEngineScript::MainWorld,
                              [poller](const QVariant& answer) {
                                if (poller->settled) return;
                                poller->silence->start();
                                const QString stage = answer.toString();
                                if (stage == QLatin1String("sending") || stage == QLatin1String("waiting")) {
                                  if (stage == QLatin1String("waiting")) poller->wait->page_waits();
                                  QTimer::singleShot(kPollIntervalMs, [poller] { poll(poller); });
                                  return;
                                }
                                if (stage == QLatin1String("dropped")) poller->wait->dropped = true;
                                poller->settle();
                              });
}

}  // namespace

void wait_for_pending_saves(const QList<QPointer<QWebEnginePage>>& pages, int silence_ms, QuitSteps steps) {
  auto wait = std::make_shared<Wait>();
  wait->steps = std::move(steps);
  // Both released below, once every page has been asked.
  wait->starting = 1;
  wait->waiting = 1;
  for (const QPointer<QWebEnginePage>& page : pages) {
    if (!page) continue;
    ++wait->starting;
    ++wait->waiting;
    auto poller = std::make_shared<PagePoll>();
    poller->wait = wait;
    poller->page = page;
    poller->silence = std::make_unique<QTimer>();
    poller->silence->setSingleShot(true);
    poller->silence->setInterval(silence_ms);
    // A page that never calls back (its renderer is gone) has nothing left to send.
    QObject::connect(poller->silence.get(), &QTimer::timeout, [poller] {
      poller->settle();
    });
    poller->silence->start();
    // The script has called the page's quit by the time it answers: the saves it held are
    // sent.
    page->runJavaScript(QString::fromLatin1(kBeginQuit), QWebEngineScript::MainWorld,
                        [poller](const QVariant& started) {
                          if (poller->settled) return;
                          // A page that already holds failed saves is seen before anything
                          // is hidden.
                          if (started.toString() == QLatin1String("waiting")) poller->wait->page_waits();
                          poller->start();
                          if (started.typeId() == QMetaType::QString) {
                            poller->silence->start();
                            poll(poller);
                          } else {
                            poller->settle();
                          }
                        });
  }
  wait->one_started();
  wait->one_settled();
}

}  // namespace quelmora::shell
