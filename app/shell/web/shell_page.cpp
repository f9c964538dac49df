#include "shell/web/shell_page.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWebEngineView>
#include <QWidget>
#include <cstdio>

#include "shell/web/app_scheme.h"

namespace quelmora::shell {

namespace {

QWidget* dialog_parent(QWebEnginePage* page) {
  QWidget* view = QWebEngineView::forPage(page);
  return view ? view->window() : nullptr;
}

// A page that exists only to catch the address a link with target="_blank" or
// window.open() would show, hand it to the opener and go away.
class ExternalLinkCatcher : public QWebEnginePage {
 public:
  ExternalLinkCatcher(QWebEngineProfile* profile, ExternalOpener opener, QObject* parent)
      : QWebEnginePage(profile, parent), opener_(std::move(opener)) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    if (is_external_link(url) && opener_) opener_(url);
    deleteLater();
    return false;
  }

 private:
  ExternalOpener opener_;
};

}  // namespace

QInputDialog* make_prompt_dialog(QWidget* parent, const QString& text, const QString& default_value) {
  auto* dialog = new QInputDialog(parent);
  dialog->setWindowTitle(QStringLiteral("Quelmora"));
  dialog->setLabelText(text);
  dialog->setInputMode(QInputDialog::TextInput);
  dialog->setTextEchoMode(QLineEdit::Password);
  dialog->setTextValue(default_value);
  return dialog;
}

bool is_external_link(const QUrl& url) {
  static const QStringList schemes = {"http", "https", "mailto", "irc", "ircs", "xmpp"};
  return url.isValid() && schemes.contains(url.scheme().toLower());
}

ShellPage::ShellPage(QWebEngineProfile* profile, ExternalOpener opener, QObject* parent)
    : QWebEnginePage(profile, parent), opener_(std::move(opener)) {
  connect(this, &QWebEnginePage::featurePermissionRequested, this, &ShellPage::on_permission_requested);
  connect(this, &QWebEnginePage::linkHovered, this, [this](const QString& url) { hovered_link_ = QUrl(url); });
  // The page shows system notifications without asking first, as a desktop program
  // does; the permission is never offered to any other origin.
  setFeaturePermission(app_origin(), Notifications, PermissionGrantedByUser);
}

NavigationVerdict judge_navigation(const QUrl& url, QWebEnginePage::NavigationType type, bool is_main_frame,
                                   bool page_requested, const QUrl& showing) {
  // The interface has no frames of its own to fill.
  if (!is_main_frame) return NavigationVerdict::Refuse;
  if (is_app_url(url)) {
    // One document holds everything not yet saved (an open dialog, typed text, undo
    // history, the privileged mode): after the first load only a reload may replace it,
    // never a link or a script pointing back into the program, such as an emptied link
    // address or a relative one. Qt reports the page's own location.reload() as a
    // redirect to the address it shows. A jump to an anchor of the same document (a
    // footnote) replaces nothing.
    const auto document = [](const QUrl& u) { return u.adjusted(QUrl::RemoveFragment); };
    const bool allowed = !page_requested || type == QWebEnginePage::NavigationTypeReload ||
                         (type == QWebEnginePage::NavigationTypeRedirect && url == showing) ||
                         (url.hasFragment() && document(url) == document(showing));
    return allowed ? NavigationVerdict::Accept : NavigationVerdict::Refuse;
  }
  if (type == QWebEnginePage::NavigationTypeLinkClicked && is_external_link(url)) return NavigationVerdict::OpenOutside;
  return NavigationVerdict::Refuse;
}

bool ShellPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) {
  switch (judge_navigation(url, type, is_main_frame, page_requested_, this->url())) {
    case NavigationVerdict::Accept:
      page_requested_ = true;
      return true;
    case NavigationVerdict::OpenOutside:
      open_if_user_followed(url);
      return false;
    case NavigationVerdict::Refuse:
      return false;
  }
  return false;
}

void ShellPage::open_if_user_followed(const QUrl& url) {
  // Qt 6.4 reports a link the user clicked and an address a script assigned alike, and
  // tells nothing of a user gesture: a link counts as followed when it is the one under
  // the mouse pointer.
  if (opener_ && !hovered_link_.isEmpty() && url == hovered_link_) opener_(url);
}

QWebEnginePage* ShellPage::createWindow(WebWindowType type) {
  (void)type;
  return new ExternalLinkCatcher(profile(), opener_, this);
}

void ShellPage::javaScriptAlert(const QUrl& origin, const QString& text) {
  if (!is_app_url(origin)) return;
  QMessageBox::information(dialog_parent(this), QStringLiteral("Quelmora"), text);
}

bool ShellPage::javaScriptConfirm(const QUrl& origin, const QString& text) {
  if (!is_app_url(origin)) return false;
  return QMessageBox::question(dialog_parent(this), QStringLiteral("Quelmora"), text) == QMessageBox::Yes;
}

bool ShellPage::javaScriptPrompt(const QUrl& origin, const QString& text, const QString& default_value,
                                 QString* result) {
  if (!is_app_url(origin)) return false;
  QPointer<QInputDialog> dialog = make_prompt_dialog(dialog_parent(this), text, default_value);
  const bool ok = dialog->exec() == QDialog::Accepted && dialog;
  if (ok && result) *result = dialog->textValue();
  delete dialog;
  return ok;
}

QString console_error_line(const QString& message, int line, const QString& source) {
  QString text = message;
  text.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
  return QStringLiteral("quelmora page error: ") + text + QStringLiteral(" (") + source + QLatin1Char(':') +
         QString::number(line) + QStringLiteral(")\n");
}

void ShellPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                         const QString& source) {
  // The page reports its failures (a save that did not go through) on its console only;
  // the errors among them are kept where a log of the program ends up. Other levels stay
  // with the developer tools.
  if (level != ErrorMessageLevel) return;
  const QByteArray bytes = console_error_line(message, line, source).toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
  std::fflush(stderr);
}

void ShellPage::on_permission_requested(const QUrl& origin, Feature feature) {
  const bool granted = feature == Notifications && is_app_url(origin);
  setFeaturePermission(origin, feature, granted ? PermissionGrantedByUser : PermissionDeniedByUser);
}

}  // namespace quelmora::shell
