#include "shell/web/shell_page.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWebEngineView>
#include <QWidget>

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
  // The page shows system notifications without asking first, as a desktop program
  // does; the permission is never offered to any other origin.
  setFeaturePermission(app_origin(), Notifications, PermissionGrantedByUser);
}

bool ShellPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) {
  (void)is_main_frame;
  if (is_app_url(url)) return true;
  if (type == NavigationTypeLinkClicked && is_external_link(url) && opener_) opener_(url);
  return false;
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

void ShellPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) {
  // The page's console belongs to the developer tools; a windowed program has no
  // terminal to repeat it on.
}

void ShellPage::on_permission_requested(const QUrl& origin, Feature feature) {
  const bool granted = feature == Notifications && is_app_url(origin);
  setFeaturePermission(origin, feature, granted ? PermissionGrantedByUser : PermissionDeniedByUser);
}

}  // namespace quelmora::shell
