#pragma once
// The page that shows the interface. It never leaves the program's own scheme: links to
// the web and to mail open in the system's default program, everything else is dropped.

#include <QWebEnginePage>
#include <functional>

class QInputDialog;
class QWidget;

namespace quelmora::shell {

// Opens an outside address with the system's default program; false when refused.
using ExternalOpener = std::function<bool(const QUrl&)>;

// The schemes a link may hand to the system's default program.
bool is_external_link(const QUrl& url);

// The dialog behind the page's prompt. The page asks only for its access word this way,
// so what is typed is masked.
QInputDialog* make_prompt_dialog(QWidget* parent, const QString& text, const QString& default_value);

class ShellPage : public QWebEnginePage {
  Q_OBJECT
 public:
  ShellPage(QWebEngineProfile* profile, ExternalOpener opener, QObject* parent);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;
  void javaScriptAlert(const QUrl& origin, const QString& text) override;
  bool javaScriptConfirm(const QUrl& origin, const QString& text) override;
  bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& default_value,
                        QString* result) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString& source) override;

 private:
  void on_permission_requested(const QUrl& origin, Feature feature);

  ExternalOpener opener_;
};

}  // namespace quelmora::shell
