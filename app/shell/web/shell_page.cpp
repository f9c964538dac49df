#include "shell/web/shell_page.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <QWidget>
#include <cstdio>

#include "shell/web/app_scheme.h"
#include "shell/web/page_scripts.h"
#include "records/json_reader.h"

namespace quelmora::shell {

namespace {

QWidget* dialog_parent(QWebEnginePage* page) {
  QWidget* view = QWebEngineView::forPage(page);
  return view ? view->window() : nullptr;
}

// Qt 6.4 holds the script that asked for a window until a page takes the request (a
// window.open answered with no page never returns, and the page's thread with it), so one
// is given that loads nothing. It goes, with the window the engine made for it, once the
// engine has finished its first load: deleted any earlier, while the engine still sets it
// up, it leaves the asking script waiting for good, as a frame's open showed.
class DiscardedWindow : public QWebEnginePage {
 public:
  DiscardedWindow(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
    connect(this, &QWebEnginePage::loadFinished, this, &QObject::deleteLater);
  }

 protected:
  bool acceptNavigationRequest(const QUrl&, NavigationType, bool) override { return false; }
};

void add_script(QWebEnginePage& page, const char* name, const char* source, quint32 world, bool sub_frames) {
  QWebEngineScript script;
  script.setName(QString::fromLatin1(name));
  script.setSourceCode(QString::fromUtf8(source));
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(world);
  script.setRunsOnSubFrames(sub_frames);
  page.scripts().insert(script);
}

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
  connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
    if (judge_new_window(request.requestedUrl(), request.isUserInitiated()) == NavigationVerdict::OpenOutside) {
      open_if_user_followed(request.requestedUrl());
    }
  });
  add_script(*this, "quelmora-guard", kPageGuardScript, QWebEngineScript::ApplicationWorld, false);
  add_script(*this, "quelmora-page-rules", kPageRulesScript, QWebEngineScript::MainWorld, true);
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

NavigationVerdict judge_new_window(const QUrl& url, bool user_initiated) {
  return user_initiated && is_external_link(url) ? NavigationVerdict::OpenOutside : NavigationVerdict::Refuse;
}

void ShellPage::open_if_user_followed(const QUrl& url) {
  if (!opener_) return;
  // The guard script's answer comes later; the navigation itself is refused already.
  const std::string address = Json(url.toString(QUrl::FullyEncoded).toStdString()).dump();
  const QString check = QStringLiteral("typeof window.__quelmoraFollowedLink === 'function' && "
                                       "window.__quelmoraFollowedLink(%1) === true")
                            .arg(QString::fromStdString(address));
  QPointer<ShellPage> self(this);
  runJavaScript(check, QWebEngineScript::ApplicationWorld, [self, url](const QVariant& followed) {
    if (self && followed.toBool()) self->opener_(url);
  });
}

QWebEnginePage* ShellPage::createWindow(WebWindowType) { return new DiscardedWindow(profile(), this); }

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
