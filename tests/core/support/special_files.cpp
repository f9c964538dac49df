#include "support/special_files.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>

namespace quelmora::testing {

namespace fs = std::filesystem;

std::vector<SpecialFile> special_files(const fs::path& folder) {
  std::vector<SpecialFile> files;

  const fs::path pipe = folder / "pipe";
  if (::mkfifo(pipe.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo: " << std::strerror(errno);
  files.push_back({"named pipe", pipe, true});

  // The socket's name stays in the folder after its descriptor is closed.
  const fs::path socket_path = folder / "socket";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
  if (::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ADD_FAILURE() << "bind: " << std::strerror(errno);
  }
  ::close(sock);
  files.push_back({"socket", socket_path});

  files.push_back({"endless device", "/dev/zero"});
  files.push_back({"empty device", "/dev/null"});
  fs::create_directories(folder / "folder");
  files.push_back({"folder", folder / "folder"});
  return files;
}

Reply answer_without_waiting(const std::function<Reply()>& call, const SpecialFile& file) {
  auto answer = std::async(std::launch::async, call);
  if (answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return answer.get();

  ADD_FAILURE() << "no answer within ten seconds for the " << file.kind << " " << file.path;
  if (!file.is_pipe) return answer.get();
  // A reader waits in open for a writer and a writer for a reader: this side provides
  // both. The writer end closes at once so a reader sees the end; the reader end is
  // drained so a writer never fills the pipe.
  const int reader = ::open(file.path.c_str(), O_RDONLY | O_NONBLOCK);
  const int writer = ::open(file.path.c_str(), O_WRONLY | O_NONBLOCK);
  if (writer >= 0) ::close(writer);
  char buffer[4096];
  while (answer.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
    while (reader >= 0 && ::read(reader, buffer, sizeof buffer) > 0) {
    }
  }
  if (reader >= 0) ::close(reader);
  return answer.get();
}

}  // namespace quelmora::testing
