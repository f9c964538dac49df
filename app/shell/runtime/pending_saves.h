#pragma once
// Before the program ends, each page sends the saves it holds back for a short pause
// (the priorities, a reordered column). The page offers this as
// window.__quelmoraFlushPendingSaves(), a function answering a promise that settles
// once those saves have been answered.

#include <QList>
#include <QPointer>
#include <functional>

class QWebEnginePage;

namespace quelmora::shell {

// Calls `done` once, on this thread, when every page's flush has settled, when a page
// has no such function, or after `timeout_ms`, whichever comes first.
void flush_pending_saves(const QList<QPointer<QWebEnginePage>>& pages, int timeout_ms, std::function<void()> done);

}  // namespace quelmora::shell
