#include "shell/web/app_scheme.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <algorithm>

#include "shell/assets/brotli_codec.h"

namespace quelmora::shell {

void register_app_scheme() {
  if (QWebEngineUrlScheme::schemeByName(kSchemeName).name() == kSchemeName) return;
  QWebEngineUrlScheme scheme(kSchemeName);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
  // Secure: the page is a secure context (local storage, notifications). CorsEnabled:
  // its module script is fetched in CORS mode (crossorigin attribute). Not Local: that
  // would make the page's own origin opaque to the handler below, which is what keeps
  // every other origin out.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl app_origin() {
  QUrl url;
  url.setScheme(kSchemeName);
  url.setHost(kSchemeHost);
  return url;
}

QUrl app_url(std::string_view path) {
  QUrl url = app_origin();
  url.setPath(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
  return url;
}

bool is_app_url(const QUrl& url) { return url.scheme() == kSchemeName && url.host() == kSchemeHost; }

Result<ServedAsset> serve_asset(std::span<const EmbeddedAsset> assets, std::string_view path) {
  const auto find = [&](std::string_view key) {
    return std::find_if(assets.begin(), assets.end(), [&](const EmbeddedAsset& a) { return a.path == key; });
  };
  auto it = find(path);
  if (it == assets.end()) it = find("/index.html");
  if (it == assets.end()) return Err{std::string("the page is missing from the embedded assets")};

  auto bytes = brotli_decompress(it->brotli);
  if (!bytes) return Err{std::string(it->path) + ": " + bytes.error()};
  if (bytes->size() != it->size) return Err{std::string(it->path) + ": expanded to an unexpected size"};
  return ServedAsset{QByteArray(it->mime.data(), static_cast<qsizetype>(it->mime.size())),
                     QByteArray(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()))};
}

AppSchemeHandler::AppSchemeHandler(std::span<const EmbeddedAsset> assets, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), assets_(assets) {}

void AppSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const QUrl url = job->requestUrl();
  // Only the program's own page may load its assets; a request started by anything
  // else (an initiator of another origin) learns nothing.
  const QUrl initiator = job->initiator();
  const bool own_initiator = initiator.isEmpty() || is_app_url(initiator);
  if (!is_app_url(url) || !own_initiator) {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  if (job->requestMethod() != "GET") {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  auto asset = serve_asset(assets_, url.path().toStdString());
  if (!asset) {
    qWarning("quelmora: %s", asset.error().c_str());
    job->fail(QWebEngineUrlRequestJob::RequestFailed);
    return;
  }
  auto* buffer = new QBuffer(job);
  buffer->setData(asset->body);
  job->reply(asset->mime, buffer);
}

}  // namespace quelmora::shell
