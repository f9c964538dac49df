#include "shell/startup/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/os_error.h"
#include "platform/private_files.h"

namespace quelmora::shell {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr char kShowRequest[] = "show\n";
constexpr char kShownAnswer[] = "ok\n";
constexpr std::chrono::milliseconds kAnswerWait{2000};
constexpr std::chrono::milliseconds kRetryPause{100};

// A plain socket rather than QLocalSocket: this side runs before there is any Qt
// application. Non-blocking, because a paused copy still takes connections into its
// socket's backlog, and a full backlog would hold a blocking connect without a bound.
bool ask_to_show(const std::string& socket_path, std::chrono::milliseconds wait, const ClaimWaits& waits) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socket_path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  bool shown = false;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      ::send(fd, kShowRequest, std::strlen(kShowRequest), MSG_NOSIGNAL) == static_cast<ssize_t>(std::strlen(kShowRequest))) {
    char answer[8] = {};
    if (waits.readable(fd, wait) && ::recv(fd, answer, sizeof answer - 1, 0) > 0) {
      shown = std::string(answer) == kShownAnswer;
    }
  }
  ::close(fd);
  return shown;
}

// O_NONBLOCK: a pipe put in the lock file's place would hold a plain open until a writer came.
int open_lock_file(const fs::path& lock) {
  int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    // flock asks for no write access: a lock file the user may only read still guards
    // the folder, for this start and for every later one alike.
    const int denied = errno;
    fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) errno = denied;
  }
  return fd;
}

OtherCopy lock_unavailable(const fs::path& lock, int error_number) {
  return OtherCopy{false, "cannot lock " + lock.string() + ": " + os_error_text(error_number) +
                              "; without the lock another copy could run on the same database, so this one ends"};
}

std::chrono::milliseconds time_left(Clock::time_point deadline, Clock::time_point now) {
  if (now >= deadline) return std::chrono::milliseconds{0};
  return std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
}

}  // namespace

std::string instance_socket_path(const fs::path& data_dir) {
  std::error_code ec;
  fs::path folder = fs::weakly_canonical(data_dir, ec);
  if (ec) folder = fs::absolute(data_dir, ec).lexically_normal();
  const QByteArray key = QCryptographicHash::hash(QByteArray::fromStdString(folder.string()), QCryptographicHash::Sha256)
                             .toHex()
                             .left(16);
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  const QString dir = runtime.isEmpty() ? QDir::tempPath() : runtime;
  return QDir(dir).filePath(QStringLiteral("quelmora-%1.sock").arg(QString::fromLatin1(key))).toStdString();
}

InstanceGuard::InstanceGuard(int lock_fd, int folder_fd, std::string socket_path)
    : lock_fd_(lock_fd), folder_fd_(folder_fd), socket_path_(std::move(socket_path)) {}

InstanceGuard::~InstanceGuard() {
  stop_listening();
  if (lock_fd_ >= 0) ::close(lock_fd_);
  if (folder_fd_ >= 0) ::close(folder_fd_);
}

bool InstanceGuard::listen(std::function<void()> show) {
  if (!holds_lock()) return false;
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  const QString name = QString::fromStdString(socket_path_);
  // Holding the lock, any socket left there is a crashed copy's.
  QLocalServer::removeServer(name);
  if (!server_->listen(name)) {
    server_.reset();
    return false;
  }
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [server = server_.get(), show] {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, show] {
        if (!socket->canReadLine()) return;
        if (socket->readLine() == kShowRequest) {
          show();
          socket->write(kShownAnswer);
        }
        socket->disconnectFromServer();
      });
    }
  });
  return true;
}

void InstanceGuard::stop_listening() { server_.reset(); }

ClaimWaits real_claim_waits() {
  return ClaimWaits{
      [] { return Clock::now(); },
      [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); },
      [](int fd, std::chrono::milliseconds wait) {
        pollfd readable{fd, POLLIN, 0};
        return ::poll(&readable, 1, static_cast<int>(wait.count())) == 1;
      },
  };
}

Result<std::unique_ptr<InstanceGuard>, OtherCopy> claim_data_folder(const fs::path& data_dir,
                                                                      std::chrono::milliseconds patience,
                                                                      const ClaimWaits& waits) {
  if (!make_private_folder(data_dir)) return std::make_unique<InstanceGuard>();
  // The lock file alone is only a name: removed, or replaced by a file renamed over it,
  // it would let a later start lock a new file beside the running copy. The folder's own
  // lock holds whatever happens inside it.
  const int folder = ::open(data_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return Err{lock_unavailable(data_dir, errno)};
  const fs::path lock = data_dir / kInstanceLockFile;
  const int fd = open_lock_file(lock);
  if (fd < 0) {
    const int error_number = errno;
    ::close(folder);
    return Err{lock_unavailable(lock, error_number)};
  }
  const auto give_up = [&](const fs::path& what, int error_number) {
    ::close(fd);
    ::close(folder);
    return Err{lock_unavailable(what, error_number)};
  };

  const std::string socket_path = instance_socket_path(data_dir);
  const auto deadline = waits.now() + patience;
  for (;;) {
    if (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) return give_up(data_dir, errno);
    } else if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      return std::make_unique<InstanceGuard>(fd, folder, socket_path);
    } else if (errno != EWOULDBLOCK && errno != EINTR) {
      return give_up(lock, errno);
    }
    // Each wait for an answer takes only what is left of the patience, so a copy that
    // holds the folder but is paused costs no more than the patience in all.
    if (ask_to_show(socket_path, std::min(kAnswerWait, time_left(deadline, waits.now())), waits)) {
      ::close(fd);
      ::close(folder);
      return Err{OtherCopy{true, {}}};
    }
    // The other copy may still be starting, or just ending: try again for a while.
    const auto left = time_left(deadline, waits.now());
    if (left.count() == 0) break;
    waits.pause(std::min(kRetryPause, left));
  }
  ::close(fd);
  ::close(folder);
  return Err{OtherCopy{false, "another copy of Quelmora is using " + data_dir.string() +
                                  " but does not answer; this one ends without opening the database"}};
}

}  // namespace quelmora::shell
