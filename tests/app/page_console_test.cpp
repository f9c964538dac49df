// The page's console errors as standard error gets them: one line each, recognisable.
#include <gtest/gtest.h>

#include "shell/web/shell_page.h"

namespace quelmora::shell {
namespace {

// Passes each message to console_error_line with line number 7 and one page address, and compares
// the whole result. A line break inside a message, whether \n or \r\n, comes out as a backslash
// and an n, so the real line end is only at the very end.
TEST(PageConsole, ErrorsBecomeOneLineEach) {
  struct Case {
    QString message;
    const char* line;
  };
  // The last case holds %1 and %3: they must come out untouched, though QString's arg() would take
  // them for places to fill.
  const std::vector<Case> cases = {
      {QStringLiteral("Failed to save priorities: database is locked"),
       "quelmora page error: Failed to save priorities: database is locked (quelmora://localhost/assets/index.js:7)\n"},
      {QStringLiteral("TypeError: x is undefined\n    at f (index.js:1:2)\r\n    at g"),
       "quelmora page error: TypeError: x is undefined\\n    at f (index.js:1:2)\\n    at g "
       "(quelmora://localhost/assets/index.js:7)\n"},
      {QStringLiteral("저장 실패 %1 %3"), "quelmora page error: 저장 실패 %1 %3 (quelmora://localhost/assets/index.js:7)\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(console_error_line(c.message, 7, QStringLiteral("quelmora://localhost/assets/index.js")).toStdString(),
              c.line);
  }
}

}  // namespace
}  // namespace quelmora::shell
