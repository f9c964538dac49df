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
#include "shell/web/page_guard_script.h"
#include "records/json_reader.h"

namespace quelmora::shell {

namespace {

QWidget* dialog_parent(QWebEnginePage* page) {
  QWidget* view = QWebEngineView::forPage(page);
  return view ? view->window() : nullptr;
}

// The rules every document of the page lives by, in the page's own world.
//
// WebRTC reaches the network past the page's Content-Security-Policy (STUN and TURN, over
// UDP and TCP, to any address a script names); the planner has no use for it, so no
// window gets a constructor to start a connection with. The engine is also started
// without UDP for it (application.cpp).
//
// No page but the planner may exist: window.open (and document.open with an address,
// which is the same call) answers null, as a blocked popup does, and asks the engine for
// nothing.
//
// The planner has no frames, but a script can make one, and the engine does not run these
// rules in a frame's first empty document. A frame's window is therefore put under them
// as soon as it exists (its load event, which an empty frame fires while it is inserted)
// and whenever it is reached through its element, before the caller gets it.
constexpr char kPageRulesScript[] = R"JS(
(function () {
  'use strict';
  var ruled = new WeakSet();
  var frameWindowGetters = [];
  function frameWindowOf(owner) {
    for (var i = 0; i < frameWindowGetters.length; i++) {
      try { return frameWindowGetters[i].call(owner); } catch (e) {}
    }
    return null;
  }
  function ruleFrameOf(owner) {
    var frame = frameWindowOf(owner);
    if (frame) {
      try { rule(frame); } catch (e) {}
    }
    return frame;
  }
  // An empty frame fires its load event while it is being inserted, before the script
  // that inserted it can reach it; in a shadow tree the event stops at the tree's root.
  function watchFrameLoads(root) {
    root.addEventListener('load', function (event) { ruleFrameOf(event.target); }, true);
  }
  function ruleFrameOwners(owner) {
    var windowOf = Object.getOwnPropertyDescriptor(owner, 'contentWindow').get;
    var documentOf = Object.getOwnPropertyDescriptor(owner, 'contentDocument').get;
    frameWindowGetters.push(windowOf);
    Object.defineProperty(owner, 'contentWindow', {
      get: function contentWindow() { return ruleFrameOf(this); }, enumerable: true, configurable: false,
    });
    Object.defineProperty(owner, 'contentDocument', {
      get: function contentDocument() { ruleFrameOf(this); return documentOf.call(this); }, enumerable: true, configurable: false,
    });
  }
  function rule(win) {
    if (ruled.has(win)) return;
    ruled.add(win);
    ['RTCPeerConnection', 'webkitRTCPeerConnection'].forEach(function (name) {
      try { delete win[name]; } catch (e) {}
    });
    try {
      Object.defineProperty(win, 'open', {
        value: function open() { return null; }, writable: false, configurable: false,
      });
    } catch (e) {}
    try {
      var documentOpen = win.Document.prototype.open;
      Object.defineProperty(win.Document.prototype, 'open', {
        value: function open() { return arguments.length > 2 ? null : documentOpen.apply(this, arguments); },
        writable: false,
        configurable: false,
      });
    } catch (e) {}
    ['HTMLIFrameElement', 'HTMLFrameElement', 'HTMLObjectElement'].forEach(function (name) {
      try { ruleFrameOwners(win[name].prototype); } catch (e) {}
    });
    try {
      var shadowOf = win.Element.prototype.attachShadow;
      Object.defineProperty(win.Element.prototype, 'attachShadow', {
        value: function attachShadow() {
          var root = shadowOf.apply(this, arguments);
          watchFrameLoads(root);
          return root;
        },
        writable: false,
        configurable: false,
      });
    } catch (e) {}
    try { watchFrameLoads(win.document); } catch (e) {}
  }
  rule(window);
})();
)JS";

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
