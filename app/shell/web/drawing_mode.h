#pragma once
// Tells the page whether Chromium draws it in software. A backdrop blur costs nothing
// worth noting on a GPU, but in software it is recomposited over the whole window on
// every frame; the page's stylesheet leaves it out where the root element carries
// data-drawing="software".

#include <QSGRendererInterface>
#include <QString>

class QWebEnginePage;

namespace quelmora::shell {

// Qt WebEngine turns Chromium's GPU off when the window's scene graph is not one it can
// share (Qt Quick's software one, which the start-up picks where OpenGL would run on the
// CPU anyway); Chromium's own switches in QTWEBENGINE_CHROMIUM_FLAGS turn it off too.
bool page_drawn_in_software(QSGRendererInterface::GraphicsApi scene_graph, const QString& chromium_flags);

// The decision for this process, once the application object exists.
bool page_drawn_in_software();

// The script, run as each document is created, that marks its root element; empty when
// the page is drawn on the GPU.
QString drawing_mode_script(bool software);

// Installs the script on the page; nothing on the GPU path.
void mark_drawing_mode(QWebEnginePage* page);

}  // namespace quelmora::shell
