#include "shell/runtime/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace quelmora::shell {

std::unique_ptr<QTranslator> install_qt_translations() {
  // The interface is Korean whatever the system's language, so Qt's texts are too.
  auto translator = std::make_unique<QTranslator>();
  // "qt" is Qt's catalogue of catalogues: it pulls in qtbase, where the dialogs' texts are.
  if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qt"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return nullptr;
  }
  if (!QCoreApplication::installTranslator(translator.get())) return nullptr;
  return translator;
}

}  // namespace quelmora::shell
