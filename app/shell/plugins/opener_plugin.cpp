#include "shell/plugins/opener_plugin.h"

#include <QDesktopServices>
#include <algorithm>
#include <optional>

#include "shell/web/shell_page.h"

namespace quelmora::shell {

namespace {

class OpenerPlugin : public Plugin {
 public:
  // The name the page calls it by (see the header), not a description.
  std::string name() const override { return "shell"; }

  bool handle(ShellHost&, std::string_view command, const Json& args, Responder& respond) override {
    if (command != "open") return false;
    if (!args.contains("path") || !args["path"].is_string()) {
      respond(error_reply("`path` must be a string"));
      return true;
    }
    const QUrl url(QString::fromStdString(args["path"].get<std::string>()), QUrl::StrictMode);
    if (!is_external_link(url)) {
      respond(error_reply("only web and mail addresses may be opened"));
      return true;
    }
    if (!open_external(url)) {
      respond(error_reply("no program could open " + url.toString().toStdString()));
      return true;
    }
    respond(ok_reply(nullptr));
    return true;
  }
};

SystemOpener& system_opener() {
  static SystemOpener opener;
  return opener;
}

// C0, DEL and C1 alike: a mail program may take any of them for the end of a header line.
bool holds_control_character(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

}  // namespace

QUrl address_to_open(const QUrl& url) {
  if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0) return url;
  // Recipients stand in the path and in `to` fields alike, separated by commas.
  QStringList recipients;
  const auto add_recipients = [&recipients](const QString& list) {
    for (const QString& one : list.split(QLatin1Char(','))) {
      if (!one.trimmed().isEmpty() && !holds_control_character(one)) recipients.append(one.trimmed());
    }
  };
  add_recipients(url.path(QUrl::FullyDecoded));
  std::optional<QString> subject;
  std::optional<QString> body;
  // A mail link's fields are plain percent-encoded pairs; "+" is a plus, not a blank.
  for (const QString& pair : url.query(QUrl::FullyEncoded).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
    const qsizetype equals = pair.indexOf(QLatin1Char('='));
    const QString name = QUrl::fromPercentEncoding(pair.left(equals < 0 ? pair.size() : equals).toUtf8()).toLower();
    const QString value = equals < 0 ? QString() : QUrl::fromPercentEncoding(pair.mid(equals + 1).toUtf8());
    if (name == QLatin1String("to")) add_recipients(value);
    if (name == QLatin1String("subject") && !subject) subject = value;
    if (name == QLatin1String("body") && !body) body = value;
  }
  // The first subject counts, left out whole when it would break its header line.
  if (subject && holds_control_character(*subject)) subject.reset();

  QByteArray rebuilt = "mailto:";
  for (qsizetype i = 0; i < recipients.size(); ++i) {
    if (i > 0) rebuilt += ',';
    rebuilt += QUrl::toPercentEncoding(recipients[i], "@!$'()*+;=");
  }
  QByteArray query;
  if (subject) query += "subject=" + QUrl::toPercentEncoding(*subject);
  if (body) query += (query.isEmpty() ? "" : "&") + QByteArray("body=") + QUrl::toPercentEncoding(*body);
  if (!query.isEmpty()) rebuilt += '?' + query;
  return QUrl::fromEncoded(rebuilt, QUrl::StrictMode);
}

void set_system_opener(SystemOpener opener) { system_opener() = std::move(opener); }

// Every outside address the program opens passes here, a followed link's and the
// plugin command's alike, so the mail link's cleaning stands here alone.
bool open_external(const QUrl& url) {
  if (!is_external_link(url)) return false;
  const QUrl address = address_to_open(url);
  return system_opener() ? system_opener()(address) : QDesktopServices::openUrl(address);
}

std::unique_ptr<Plugin> make_opener_plugin() { return std::make_unique<OpenerPlugin>(); }

}  // namespace quelmora::shell
