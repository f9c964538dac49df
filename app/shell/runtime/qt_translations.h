#pragma once
// Qt's own texts (the buttons and labels of file dialogs, message boxes and the text
// prompt) in Korean, to match the page's interface.

#include <QTranslator>
#include <memory>

namespace quelmora::shell {

// Loads Qt's Korean catalogue from Qt's translations folder and installs it on the
// running application; the translator stays installed until it is destroyed. Answers
// null, leaving Qt's English texts, where the catalogue is not installed.
std::unique_ptr<QTranslator> install_qt_translations();

}  // namespace quelmora::shell
