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

// Calls `sent` once, on this thread, as soon as every page has started its flush (its
// saves are on their way, and nothing typed later joins them), and `done` once when every
// page's flush has settled. A page without such a function, or gone, counts as both;
// after `timeout_ms` whatever has not been called yet is called, `sent` first.
void flush_pending_saves(const QList<QPointer<QWebEnginePage>>& pages, int timeout_ms, std::function<void()> sent,
                         std::function<void()> done);

}  // namespace quelmora::shell
