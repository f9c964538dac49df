/*
 * Starts a program with fork and execv and collects its two output streams through pipes. The
 * parent prepares the argument array and both pipes, the child redirects its standard streams,
 * runs the optional setup and execs. The parent then reads until both streams end, and waits for
 * the child last.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace quelmora::testing {

namespace {

// Exit codes the child uses when it never reaches the program.
constexpr int kSetupFailed = 126;
constexpr int kExecFailed = 127;

// An end holding -1 is closed, so closing early and again in the destructor is harmless.
struct Pipe {
  int read = -1;
  int write = -1;
  bool open() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    read = fds[0];
    write = fds[1];
    return true;
  }
  void close_read() {
    if (read >= 0) ::close(read);
    read = -1;
  }
  void close_write() {
    if (write >= 0) ::close(write);
    write = -1;
  }
  ~Pipe() {
    close_read();
    close_write();
  }
};

}  // namespace

ProgramRun run_program(const std::vector<std::string>& argv, const ChildSetup& in_child) {
  ProgramRun run;
  if (argv.empty()) return run;
  // Built before fork: the child may not allocate.
  std::vector<char*> args;
  // The pointers borrow from argv, which outlives the call; execv wants them non-const.
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  Pipe out, err;
  if (!out.open() || !err.open()) return run;
  const pid_t child = ::fork();
  if (child < 0) return run;
  if (child == 0) {
    const int null_in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null_in < 0 || ::dup2(null_in, STDIN_FILENO) < 0 || ::dup2(out.write, STDOUT_FILENO) < 0 ||
        ::dup2(err.write, STDERR_FILENO) < 0) {
      _exit(kSetupFailed);
    }
    if (in_child && !in_child()) _exit(kSetupFailed);
    ::execv(args[0], args.data());
    // _exit skips the exit handlers and stdio buffers copied from the parent, which exit would run
    // and flush a second time.
    _exit(kExecFailed);
  }
  // While the parent held a write end, read would not report end of file and the loop below would
  // not finish.
  out.close_write();
  err.close_write();

  // Both streams at once, so a program that fills one pipe while we wait on the other
  // cannot stall.
  pollfd fds[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open_streams = 2;
  while (open_streams > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || fds[k].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[k].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        sinks[k]->append(buffer, static_cast<std::size_t>(n));
      } else {
        // End of file or a read error retires the stream; poll skips negative descriptors.
        fds[k].fd = -1;
        --open_streams;
      }
    }
  }

  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return run;
  }
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace quelmora::testing
