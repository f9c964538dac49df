// The bare engine: a Qt WebEngine window of the program's size on a page that holds only
// one square of the planner's accent colour, composited as the program composites (the
// same scene-graph choice, made by the same code). Its start, beside the program's and
// Chromium's, shows what the program adds to the engine itself. The pixel watcher sees
// its first frame by that square, as it sees the program's by today's calendar cell.
#include <QApplication>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWidget>

#include "shell/startup/graphics.h"

namespace {

// Drawn in the first frame of the page, within the region the benchmark watches.
constexpr char kPage[] =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>bare engine</title></head>"
    "<body style=\"margin:0;background:#fff\">"
    "<div style=\"position:absolute;left:200px;top:160px;width:48px;height:48px;background:#e8734a\"></div>"
    "</body></html>";

}  // namespace

int main(int argc, char** argv) {
  quelmora::shell::choose_graphics();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  quelmora::shell::forget_graphics_variables();

  QWidget window;
  window.setWindowTitle(QStringLiteral("bare engine"));
  window.resize(1200, 800);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* view = new QWebEngineView(&window);
  layout->addWidget(view);
  view->setHtml(QString::fromUtf8(kPage));
  window.show();
  return app.exec();
}
