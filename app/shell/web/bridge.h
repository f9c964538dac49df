#pragma once
// The page's way into the program: window.quelmora.invoke(name, args) reaches
// Bridge::invoke over the web channel, on the main thread; the program's commands then
// run on the command worker, and the answer comes back to the main thread as the signal
// `replied`, which settles the page's promise.

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QWebEnginePage;

namespace quelmora::shell {

class ShellHost;

// The declaration of CALL_LIMIT that the page's side of the bridge reads.
QString call_limit_declaration();

class Bridge : public QObject {
  Q_OBJECT
 public:
  Bridge(ShellHost& host, QString window_label, QWebEnginePage* page, QObject* parent);

  // Installs the channel and the script that defines window.quelmora on `page`.
  void attach();

 public slots:
  void invoke(double call_id, const QString& command, const QString& args_json);
  // The same, for a change that waits at most `busy_wait_ms` for another program's hold
  // on the data file (a save the page sends again).
  void invoke_with_busy_wait(double call_id, const QString& command, const QString& args_json, double busy_wait_ms);

 signals:
  void replied(double call_id, bool ok, const QString& text);

 private:
  void call(double call_id, const QString& command, const QString& args_json, std::optional<int> busy_wait_ms);

  ShellHost& host_;
  QString window_label_;
  QPointer<QWebEnginePage> page_;
};

}  // namespace quelmora::shell
