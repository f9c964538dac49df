#include "shell/web/drawing_mode.h"

#include <QQuickWindow>
#include <QRegularExpression>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace quelmora::shell {

bool page_drawn_in_software(QSGRendererInterface::GraphicsApi scene_graph, const QString& chromium_flags) {
  if (scene_graph == QSGRendererInterface::Software) return true;
  static const QRegularExpression no_gpu(QStringLiteral("(^|\\s)--disable-gpu(-compositing)?(=\\S*)?(\\s|$)"));
  return no_gpu.match(chromium_flags).hasMatch();
}

bool page_drawn_in_software() {
  // Chosen before the application existed, the software scene graph shows in its name;
  // Qt 6.4's graphicsApi() was not seen to report it.
  const QSGRendererInterface::GraphicsApi scene_graph = QQuickWindow::sceneGraphBackend() == QLatin1String("software")
                                                            ? QSGRendererInterface::Software
                                                            : QQuickWindow::graphicsApi();
  return page_drawn_in_software(scene_graph, QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
}

QString drawing_mode_script(bool software) {
  if (!software) return {};
  // A document is created without its root element; the parser inserts it first of all,
  // and the observer marks it at the next microtask, before any style pass or script of
  // the page: no dialog is ever painted with the blur first.
  return QStringLiteral(R"JS(
(function () {
  'use strict';
  function mark(root) { root.setAttribute('data-drawing', 'software'); }
  if (document.documentElement) { mark(document.documentElement); return; }
  var observer = new MutationObserver(function () {
    if (!document.documentElement) return;
    observer.disconnect();
    mark(document.documentElement);
  });
  observer.observe(document, { childList: true });
})();
)JS");
}

void mark_drawing_mode(QWebEnginePage* page) {
  const QString source = drawing_mode_script(page_drawn_in_software());
  if (source.isEmpty()) return;
  QWebEngineScript script;
  script.setName(QStringLiteral("quelmora-drawing-mode"));
  script.setSourceCode(source);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  page->scripts().insert(script);
}

}  // namespace quelmora::shell
