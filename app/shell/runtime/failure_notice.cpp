#include "shell/runtime/failure_notice.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "shell/runtime/fatal.h"

namespace quelmora::shell {

namespace {

struct Reason {
  std::string_view message_start;
  const char* korean;
};

// Every start-up failure begins with one of these (run.cpp, setup.cpp, single_instance.cpp).
constexpr Reason kReasons[] = {
    {"failed to get exe path", "실행 파일의 위치를 알 수 없어 Quelmora를 시작할 수 없습니다."},
    {"failed to get exe dir", "실행 파일이 있는 폴더를 알 수 없어 Quelmora를 시작할 수 없습니다."},
    {"failed to create data dir",
     "프로그램 옆에 데이터 폴더(data)를 만들 수 없어 Quelmora를 시작할 수 없습니다. 프로그램이 있는 폴더에 쓸 수 "
     "있는지 확인하세요."},
    {"failed to create attachments dir",
     "데이터 폴더에 첨부 파일 폴더(attachments)를 만들 수 없어 Quelmora를 시작할 수 없습니다. 데이터 폴더에 쓸 수 "
     "있는지 확인하세요."},
    {"failed to initialize database", "데이터베이스(data/quelmora.db)를 열 수 없어 Quelmora를 시작할 수 없습니다."},
    {"failed to setup system tray", "시스템 트레이 아이콘을 만들 수 없어 Quelmora를 시작할 수 없습니다."},
    {"another copy of Quelmora is using",
     "같은 데이터 폴더를 쓰는 다른 Quelmora가 실행 중이지만 응답하지 않습니다. 그 프로그램을 끝낸 뒤 다시 "
     "시작하세요."},
    {"cannot lock",
     "데이터 폴더의 잠금 파일(data/quelmora.lock)을 잠글 수 없습니다. 잠금 없이는 다른 Quelmora가 같은 데이터를 "
     "함께 고칠 수 있으므로 시작하지 않습니다."},
};

constexpr char kNotADatabase[] =
    "data/quelmora.db 파일이 Quelmora의 데이터베이스가 아니거나 손상되어 열 수 없습니다. Quelmora를 시작할 수 "
    "없습니다.";
constexpr char kNotWritable[] =
    "데이터 폴더(data)나 그 안의 파일에 쓸 수 없어 Quelmora를 시작할 수 없습니다. 폴더와 파일의 쓰기 권한을 "
    "확인하세요.";
constexpr char kAnyOther[] = "Quelmora를 시작할 수 없습니다.";
constexpr char kChangesNotStored[] =
    "데이터 파일에 쓸 수 없어 바꾼 내용을 저장할 수 없습니다. 파일의 쓰기 권한을 확인하세요. 쓸 수 있게 되면 "
    "저장하지 못한 내용을 다시 저장합니다.";

bool mentions(const std::string& lower, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return lower.find(w) != std::string::npos; });
}

// The same step fails for reasons a user acts on differently: a file that is no
// database, or a folder the program may not write.
const char* korean_reason(std::string_view message) {
  std::string lower(message);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const bool about_data = lower.starts_with("failed to initialize database") || lower.starts_with("cannot lock") ||
                          lower.starts_with("failed to create attachments dir");
  if (about_data && mentions(lower, {"not a database", "malformed"})) return kNotADatabase;
  if (about_data && mentions(lower, {"readonly", "read-only", "permission denied", "operation not permitted"})) {
    return kNotWritable;
  }
  for (const Reason& reason : kReasons) {
    if (message.starts_with(reason.message_start)) return reason.korean;
  }
  return kAnyOther;
}

FailureNotice& replaced_notice() {
  static FailureNotice notice;
  return notice;
}

std::function<void(QMessageBox&)>& shown_hook() {
  static std::function<void(QMessageBox&)> shown;
  return shown;
}

// The program reads no command-line arguments; Qt still wants an argv.
int g_argc = 1;
char g_arg0[] = "quelmora";
char* g_argv[] = {g_arg0, nullptr};

// The reason is on standard error already; what Qt says of a display it cannot reach
// would only bury it, and its own fatal end must keep the failure's exit code.
void quiet_qt_messages(QtMsgType type, const QMessageLogContext&, const QString&) {
  if (type == QtFatalMsg) std::_Exit(kFatalExitCode);
}

}  // namespace

QString failure_notice_text(std::string_view message) {
  return QString::fromUtf8(korean_reason(message)) + QStringLiteral("\n\n") +
         QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
}

void show_failure_notice(std::string_view message) {
  const QString text = failure_notice_text(message);
  if (replaced_notice()) {
    replaced_notice()(text);
    return;
  }
  if (!QCoreApplication::instance()) {
    qInstallMessageHandler(&quiet_qt_messages);
    new QApplication(g_argc, g_argv);  // left for the process's end, a moment away
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return;
  // The window of a start that failed half-way cannot be used.
  for (QWidget* widget : QApplication::topLevelWidgets()) widget->hide();
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Quelmora"), text, QMessageBox::Ok);
  if (const auto& shown = shown_hook()) QTimer::singleShot(0, &box, [&box, &shown] { shown(box); });
  box.exec();
}

QString read_only_notice_text(std::string_view cause) {
  return QString::fromUtf8(kChangesNotStored) + QStringLiteral("\n\n") +
         QString::fromUtf8(cause.data(), static_cast<qsizetype>(cause.size()));
}

QMessageBox* show_read_only_notice(QWidget* parent, std::string_view cause) {
  auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Quelmora"), read_only_notice_text(cause),
                              QMessageBox::Ok, parent);
  box->setWindowModality(Qt::NonModal);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->show();
  return box;
}

void set_failure_notice(FailureNotice notice) { replaced_notice() = std::move(notice); }

void set_failure_notice_shown(std::function<void(QMessageBox&)> shown) { shown_hook() = std::move(shown); }

}  // namespace quelmora::shell
