#pragma once
// Before the program ends, each page sends the saves it holds (the priorities and a
// reordered column waiting for a pause, and saves that failed before) and reports how its
// quit stands, through window.__quelmoraBeginQuit() and window.__quelmoraQuitStage():
// "sending" while the first answers are awaited, "waiting" while saves keep failing (the
// page then shows what it waits for, retries it, and offers to end without it), "done"
// once everything is stored, "dropped" once the user chose to end without it.

#include <QList>
#include <QPointer>
#include <functional>

class QWebEnginePage;

namespace quelmora::shell {

struct QuitSteps {
  // Once, as soon as every page has started sending (nothing typed later joins it).
  std::function<void()> sent;
  // Once, when a page first waits for saves that failed: it needs to be seen. A page that
  // held failed saves before the quit waits from the start, before `sent`.
  std::function<void()> waiting;
  // Once, when every page is done; `dropped` when the user gave some saves up.
  std::function<void(bool dropped)> done;
};

// Runs the steps on this thread. A page without the functions, or gone, counts as done;
// so does a page that has not answered for `silence_ms` (its renderer is gone), since
// nothing it holds can be sent any more.
void wait_for_pending_saves(const QList<QPointer<QWebEnginePage>>& pages, int silence_ms, QuitSteps steps);

}  // namespace quelmora::shell
