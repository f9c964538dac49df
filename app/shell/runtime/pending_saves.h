#pragma once
// Before the program ends, each page sends the saves it holds (the priorities and a
// reordered column waiting for a pause, and saves that failed before) and reports how its
// quit stands, through window.__quelmoraBeginQuit() and window.__quelmoraQuitStage():
// "sending" while the first answers are awaited, "waiting" while saves keep failing (the
// page then shows what it waits for, retries it, and offers to end without it), "done"
// once everything is stored, "dropped" once the user chose to end without it. With each
// stage the page names what its wait lists (window.__quelmoraQuitWaitsFor()).

#include <QList>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

class QWebEnginePage;

namespace quelmora::shell {

struct QuitSteps {
  // Once, as soon as every page has started sending (nothing typed later joins it).
  std::function<void()> sent;
  // Once, when a page first waits for saves that failed: it needs to be seen. A page that
  // held failed saves before the quit waits from the start, before `sent`.
  std::function<void()> waiting;
  // Each time a page answers: the changes every page's wait names, as last heard.
  std::function<void(const std::vector<std::string>& waits_for)> named;
  // Once, when every page is done; `dropped` when the user gave some saves up.
  std::function<void(bool dropped)> done;
};

// Runs the steps on this thread. A page without the functions counts as done; so does a
// page whose renderer has ended, or that is gone, since nothing it holds can be sent any
// more. A page that is slow to answer (a long task keeps its renderer busy) is waited for:
// its saves are still there to be sent.
void wait_for_pending_saves(const QList<QPointer<QWebEnginePage>>& pages, QuitSteps steps);

}  // namespace quelmora::shell
