#pragma once
// The page that shows the interface. It loads once and never navigates again except to
// reload itself or jump within itself: a link to the web or to mail opens in the system's
// default program only when the user clicked it in a rendered description; everything
// else is dropped, whatever a script of the page asks.

#include <QWebEnginePage>
#include <functional>

class QInputDialog;
class QWidget;

namespace quelmora::shell {

// Opens an outside address with the system's default program; false when refused.
using ExternalOpener = std::function<bool(const QUrl&)>;

// The schemes a link may hand to the system's default program.
bool is_external_link(const QUrl& url);

enum class NavigationVerdict {
  Accept,
  Refuse,
  // Refused here, and handed to the system's default program if the user followed it.
  OpenOutside,
};

// The rule for every navigation the page asks for; `page_requested` tells whether the
// page has been loaded once already, `showing` is the address it shows now.
NavigationVerdict judge_navigation(const QUrl& url, QWebEnginePage::NavigationType type, bool is_main_frame,
                                   bool page_requested, const QUrl& showing);

// The rule for a new window the page asks for (window.open, a link with a target): the
// page never gets one; an outside address may go to the system's program only when a
// click of the user's asked for it.
NavigationVerdict judge_new_window(const QUrl& url, bool user_initiated);

// The dialog behind the page's prompt. The page asks only for its access word this way,
// so what is typed is masked.
QInputDialog* make_prompt_dialog(QWidget* parent, const QString& text, const QString& default_value);

// The line standard error gets for an error on the page's console.
QString console_error_line(const QString& message, int line, const QString& source);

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
  void open_if_user_followed(const QUrl& url);

  ExternalOpener opener_;
  bool page_requested_ = false;
};

}  // namespace quelmora::shell
