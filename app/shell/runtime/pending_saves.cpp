#include "shell/runtime/pending_saves.h"

#include <QTimer>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <memory>
#include <utility>

namespace quelmora::shell {

namespace {

// runJavaScript hands back plain values only, not a promise's outcome: the page keeps its
// stage, which is then polled. Each answer is the stage with the names of what the
// page's wait lists; the first already names what the page held when the quit began,
// should the quit be cut short before the next.
constexpr char kStageAndNames[] = R"JS(
  var named = typeof window.__quelmoraQuitWaitsFor === 'function' ? window.__quelmoraQuitWaitsFor() : [];
  return { stage: String(window.__quelmoraQuitStage()), waitsFor: Array.prototype.map.call(named, String) };
)JS";

QString begin_quit_script() {
  return QStringLiteral(R"JS(
(function () {
  var begin = window.__quelmoraBeginQuit;
  if (typeof begin !== 'function' || typeof window.__quelmoraQuitStage !== 'function') return false;
  begin().then(function () {}, function () {});
)JS") + QLatin1String(kStageAndNames) + QStringLiteral("})()");
}

QString quit_stage_script() {
  return QStringLiteral("(function () {\n  try {") + QLatin1String(kStageAndNames) +
         QStringLiteral("  } catch (e) {\n    return { stage: 'done', waitsFor: [] };\n  }\n})()");
}
constexpr int kPollIntervalMs = 50;

struct Wait {
  int starting = 0;
  int waiting = 0;
  bool dropped = false;
  // What each page's wait names, in the order of the pages.
  std::vector<std::vector<std::string>> names;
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
  void page_named(std::size_t page, std::vector<std::string> named) {
    names[page] = std::move(named);
    if (!steps.named) return;
    std::vector<std::string> all;
    for (const auto& of_page : names) all.insert(all.end(), of_page.begin(), of_page.end());
    steps.named(all);
  }
  void finish() {
    all_sent();
    steps.waiting = nullptr;
    steps.named = nullptr;
    if (auto call = std::exchange(steps.done, nullptr)) call(dropped);
  }
};

// One page's polling. Its part ends with its answer, or when it can no longer give one:
// its renderer has ended or the page is gone.
struct PagePoll {
  std::shared_ptr<Wait> wait;
  QPointer<QWebEnginePage> page;
  std::size_t index = 0;
  // Each holds this poll; let go once it has settled.
  QMetaObject::Connection renderer_ended;
  QMetaObject::Connection page_gone;
  bool started = false;
  bool settled = false;

  void start() {
    if (!std::exchange(started, true)) wait->one_started();
  }
  void settle() {
    start();
    if (std::exchange(settled, true)) return;
    QObject::disconnect(renderer_ended);
    QObject::disconnect(page_gone);
    wait->one_settled();
  }
};

// The stage a page answered; the names its wait lists with it are kept.
QString heard(PagePoll& poller, const QVariant& answer) {
  const QVariantMap fields = answer.toMap();
  std::vector<std::string> names;
  for (const QVariant& name : fields.value(QStringLiteral("waitsFor")).toList()) {
    names.push_back(name.toString().toStdString());
  }
  poller.wait->page_named(poller.index, std::move(names));
  return fields.value(QStringLiteral("stage")).toString();
}

void poll(const std::shared_ptr<PagePoll>& poller) {
  if (poller->settled || !poller->wait->steps.done) return;
  if (!poller->page) {
    poller->settle();
    return;
  }
  poller->page->runJavaScript(quit_stage_script(), QWebEngineScript::MainWorld,
                              [poller](const QVariant& answer) {
                                if (poller->settled) return;
                                const QString stage = heard(*poller, answer);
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

void wait_for_pending_saves(const QList<QPointer<QWebEnginePage>>& pages, QuitSteps steps) {
  auto wait = std::make_shared<Wait>();
  wait->steps = std::move(steps);
  wait->names.resize(static_cast<std::size_t>(pages.size()));
  // Both released below, once every page has been asked.
  wait->starting = 1;
  wait->waiting = 1;
  for (qsizetype i = 0; i < pages.size(); ++i) {
    QWebEnginePage* page = pages[i];
    if (!page) continue;
    ++wait->starting;
    ++wait->waiting;
    auto poller = std::make_shared<PagePoll>();
    poller->wait = wait;
    poller->page = page;
    poller->index = static_cast<std::size_t>(i);
    // No answer comes from a renderer that has ended, and no page is left to send from;
    // one that is only busy answers once its task is over, and is waited for.
    poller->renderer_ended = QObject::connect(page, &QWebEnginePage::renderProcessTerminated,
                                              [poller](QWebEnginePage::RenderProcessTerminationStatus, int) {
                                                poller->settle();
                                              });
    poller->page_gone = QObject::connect(page, &QObject::destroyed, [poller] { poller->settle(); });
    if (page->renderProcessPid() == 0) {
      poller->settle();
      continue;
    }
    // The script has called the page's quit by the time it answers: the saves it held are
    // sent.
    page->runJavaScript(begin_quit_script(), QWebEngineScript::MainWorld,
                        [poller](const QVariant& started) {
                          if (poller->settled) return;
                          // A page without the quit's functions answers false.
                          if (started.typeId() != QMetaType::QVariantMap) {
                            poller->settle();
                            return;
                          }
                          // A page that already holds failed saves is seen before anything
                          // is hidden.
                          if (heard(*poller, started) == QLatin1String("waiting")) poller->wait->page_waits();
                          poller->start();
                          poll(poller);
                        });
  }
  wait->one_started();
  wait->one_settled();
}

}  // namespace quelmora::shell
