// Qt's own dialogs speak the interface's language: the buttons of message boxes and the
// text prompt, and the file dialogs' titles and labels.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "support.h"

namespace quelmora::shell {
namespace {

struct QtText {
  const char* context;
  const char* source;
  const char* korean;
};

// What the access-word prompt, the page's alert and the import and export dialogs show.
constexpr QtText kTexts[] = {
    {"QPlatformTheme", "OK", "확인"},
    {"QPlatformTheme", "Cancel", "취소"},
    {"QFileDialog", "Open", "열기"},
    {"QFileDialog", "Save As", "다른 이름으로 저장"},
};

std::string translated(const QtText& text) {
  return QCoreApplication::translate(text.context, text.source).toStdString();
}

TEST(QtTranslations, TheApplicationShowsQtsOwnTextsInKorean) {
  auto app = testing::make_app();
  for (const QtText& text : kTexts) {
    SCOPED_TRACE(text.source);
    EXPECT_EQ(translated(text), text.korean);
  }

  QMessageBox box(QMessageBox::Information, QStringLiteral("Quelmora"), QStringLiteral("안내"), QMessageBox::Ok);
  EXPECT_EQ(box.button(QMessageBox::Ok)->text().toStdString(), "확인");
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), "취소");

  app.reset();
  EXPECT_EQ(translated(kTexts[1]), "Cancel") << "the texts belong to the application that loaded them";
}

}  // namespace
}  // namespace quelmora::shell
