#pragma once
// The program's own URL scheme: quelmora://localhost/<path>, answered from the assets
// compiled into the executable.

#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <span>
#include <string_view>

#include "shell/assets/embedded.h"
#include "util/result.h"

namespace quelmora::shell {

inline constexpr char kSchemeName[] = "quelmora";
inline constexpr char kSchemeHost[] = "localhost";

// Must run before the Qt application object exists.
void register_app_scheme();

QUrl app_url(std::string_view path);
QUrl app_origin();
bool is_app_url(const QUrl& url);

struct ServedAsset {
  QByteArray mime;
  QByteArray body;
};

// The asset at `path` (query and fragment already stripped), expanded; any path that
// is not one of the assets gets the page, so a reload on a deep path still starts the
// interface.
Result<ServedAsset> serve_asset(std::span<const EmbeddedAsset> assets, std::string_view path);

class AppSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  AppSchemeHandler(std::span<const EmbeddedAsset> assets, QObject* parent);
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  std::span<const EmbeddedAsset> assets_;
};

}  // namespace quelmora::shell
