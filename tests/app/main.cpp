// Qt needs its application object before any widget exists, and the program's scheme
// must be registered before that.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "platform/stop_request.h"
#include "shell/web/app_scheme.h"

namespace {

// A quit asks long commands to stop for the rest of the process; the tests share one.
class ClearStopRequest : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { quelmora::clear_stop_request(); }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt warns on standard error without one, which would muddle the death tests' output.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QByteArray runtime = QDir::temp().filePath("quelmora-shell-tests-runtime").toLocal8Bit();
    QDir().mkpath(QString::fromLocal8Bit(runtime));
    QFile::setPermissions(QString::fromLocal8Bit(runtime), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime);
  }
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ClearStopRequest);
  // Death tests start the test binary afresh instead of forking a process that already
  // runs Qt's threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  quelmora::shell::register_app_scheme();
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
