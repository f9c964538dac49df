#pragma once
// The page's way into the program: window.quelmora.invoke(name, args) reaches
// Bridge::invoke over the web channel, on the main thread; the program's commands then
// run on the command worker, and the answer comes back to the main thread as the signal
// `replied`, which settles the page's promise.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>

class QWebEnginePage;

namespace quelmora::shell {

class ShellHost;

// The declaration of CALL_LIMIT that the page's side of the bridge reads.
QString call_limit_declaration();

// The answer to a call whose wait for another program's hold is not a number of
// milliseconds from 0 to the core's own wait (negative, longer, NaN, infinite).
inline constexpr char kBusyWaitRefusedText[] =
    "the wait for another program's hold on the data file must be from 0 to 5000 ms";

class Bridge : public QObject {
  Q_OBJECT
 public:
  Bridge(ShellHost& host, QString window_label, QWebEnginePage* page, QObject* parent);

  // Installs the channel and the script that defines window.quelmora on `page`.
  void attach();

 public slots:
  void invoke(double call_id, const QString& command, const QString& args_json);
  // The same, for a change that waits at most `busy_wait_ms` for another program's hold
  // on the data file (a save the page sends again). A wait out of that range is refused
  // with kBusyWaitRefusedText, the command not run.
  void invoke_with_busy_wait(double call_id, const QString& command, const QString& args_json, double busy_wait_ms);

 signals:
  void replied(double call_id, bool ok, const QString& text);

 protected:
  // The address of the document the page shows now; none without a page.
  virtual QUrl showing() const;

 private:
  void call(double call_id, const QString& command, const QString& args_json, std::optional<double> busy_wait_ms);

  ShellHost& host_;
  QString window_label_;
  QPointer<QWebEnginePage> page_;
};

}  // namespace quelmora::shell
