// Failures at start reach a user who has no console: the reason in Korean in a message
// box (replaced here, so nothing waits for a click), the English message on standard
// error, and exit code 101.
#include <gtest/gtest.h>

#include "shell/runtime/failure_notice.h"
#include "shell/runtime/fatal.h"
#include "shell/startup/run.h"

namespace quelmora::shell {
namespace {

// Checks how an English failure message becomes the text a user sees, and how the process ends
// after it. The first test calls failure_notice_text directly on a table of messages. The death
// tests go through stop and run_with in a child process, with the message box replaced by a
// function that prints to standard error, so that one pattern can check both outputs and their
// order.
TEST(FailureNotice, EveryStartUpFailureGivesItsReasonInKoreanBeforeTheEnglishMessage) {
  struct Case {
    const char* message;
    const char* reason;
  };
  // The beginning of a message does not settle its reason. "failed to initialize database" leads
  // to three different ones depending on what follows the colon, and "cannot lock" gives the
  // unwritable folder for os error 1 but the lock file for os error 21. The last row matches no
  // particular cause and gets the general sentence.
  const Case cases[] = {
      {"failed to initialize database: file is not a database",
       "data/quelmora.db 파일이 Quelmora의 데이터베이스가 아니거나 손상되어 열 수 없습니다."},
      {"failed to initialize database: attempt to write a readonly database",
       "데이터 폴더(data)나 그 안의 파일에 쓸 수 없어"},
      {"failed to create attachments dir: Permission denied (os error 13)", "데이터 폴더(data)나 그 안의 파일에 쓸 수 없어"},
      {"cannot lock /x/data/quelmora.lock: Operation not permitted (os error 1); without the lock another copy could "
       "run on the same database, so this one ends",
       "데이터 폴더(data)나 그 안의 파일에 쓸 수 없어"},
      {"cannot lock /x/data/quelmora.lock: Is a directory (os error 21); without the lock another copy could run on "
       "the same database, so this one ends",
       "데이터 폴더의 잠금 파일(data/quelmora.lock)을 잠글 수 없습니다."},
      {"failed to initialize database: disk I/O error", "데이터베이스(data/quelmora.db)를 열 수 없어"},
      {"another copy of Quelmora is using /x/data but does not answer; this one ends without opening the database",
       "같은 데이터 폴더를 쓰는 다른 Quelmora가 실행 중이지만 응답하지 않습니다."},
      {"failed to create data dir: Not a directory (os error 20)", "데이터 폴더(data)를 만들 수 없어"},
      {"failed to get exe path: No such file or directory (os error 2)", "실행 파일의 위치를 알 수 없어"},
      {"failed to get exe dir", "실행 파일이 있는 폴더를 알 수 없어"},
      {"failed to setup system tray: the tray image could not be decoded", "시스템 트레이 아이콘을 만들 수 없어"},
      {"unable to create thread with 8MiB stack: Invalid argument", "Quelmora를 시작할 수 없습니다."},
  };
  for (const Case& c : cases) {
    const QString text = failure_notice_text(c.message);
    // The reason may stand anywhere in the text, so a row can hold just a distinctive fragment of
    // the Korean sentence.
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.reason)) || text.contains(QString::fromUtf8(c.reason)))
        << text.toStdString();
    // The original message must come last, unaltered, after one blank line.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\n") + QString::fromUtf8(c.message))) << text.toStdString();
  }
}

// Standard error gets the English message, the notice its Korean text, and the process
// ends with 101 once the notice is closed.
void show_notice_on_stderr() {
  // Line breaks become spaces so that the whole notice prints as one bracketed line; the blank
  // line before the English message turns into two spaces.
  set_failure_notice([](const QString& text) {
    std::fprintf(stderr, "notice[%s]\n", text.toUtf8().replace('\n', ' ').constData());
  });
}

TEST(FailureNoticeDeathTest, AFailedSetupShowsItsReasonAndEndsWith101) {
  // The statement runs in a child process, so the replaced notice never reaches the other tests.
  // The pattern also fixes the order: the English line first, then the notice. The bracket is
  // escaped because this is a regular expression.
  EXPECT_EXIT(
      {
        show_notice_on_stderr();
        stop("failed to initialize database: file is not a database");
      },
      ::testing::ExitedWithCode(101),
      "failed to initialize database: file is not a database\n"
      "notice\\[data/quelmora.db 파일이 Quelmora의 데이터베이스가 아니거나 손상되어 열 수 없습니다");
}

TEST(FailureNoticeDeathTest, AContextThatFailsIsShownToo) {
  // The factory throws before any context exists, so this covers the path where run_with itself
  // has to turn an exception into a notice. The exception's own text must survive at the end of
  // the message.
  EXPECT_EXIT(
      {
        show_notice_on_stderr();
        run_with([]() -> AppContext { throw std::runtime_error("bad window pattern"); });
      },
      ::testing::ExitedWithCode(101),
      "notice\\[Quelmora를 시작할 수 없습니다.*the generated application context failed during its creation: bad "
      "window pattern");
}

}  // namespace
}  // namespace quelmora::shell
