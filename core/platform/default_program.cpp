#include "platform/default_program.h"

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "platform/os_error.h"

extern char** environ;

namespace quelmora {

namespace {

ScopedDefaultProgram::Opener& opener_override() {
  static ScopedDefaultProgram::Opener opener;
  return opener;
}

// Frees the attributes however the spawn ends.
struct SpawnAttributes {
  posix_spawnattr_t attr;
  bool ready = false;
  SpawnAttributes() { ready = posix_spawnattr_init(&attr) == 0; }
  ~SpawnAttributes() {
    if (ready) posix_spawnattr_destroy(&attr);
  }
};

}  // namespace

Result<int> spawn_detached(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  // The child starts with no blocked signals and default handlers, whatever the calling
  // thread of the desktop shell has set up for itself.
  SpawnAttributes attributes;
  if (!attributes.ready) return Err{os_error_text(ENOMEM)};
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes.attr, &none);
  posix_spawnattr_setsigdefault(&attributes.attr, &all);
  posix_spawnattr_setflags(&attributes.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, program.c_str(), nullptr, &attributes.attr, argv.data(), environ);
  if (failed != 0) return Err{os_error_text(failed)};

  try {
    std::thread([pid] {
      while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // Without a thread to wait for it the process still runs; it is only left unreaped
    // until the program ends.
  }
  return static_cast<int>(pid);
}

Result<Unit> open_with_default_program(const std::filesystem::path& path) {
  if (const auto& opener = opener_override()) return opener(path);
  auto started = spawn_detached("xdg-open", {path.string()});
  if (!started) return Err{std::move(started).error()};
  return success();
}

ScopedDefaultProgram::ScopedDefaultProgram(Opener opener) : previous_(std::move(opener_override())) {
  opener_override() = std::move(opener);
}

ScopedDefaultProgram::~ScopedDefaultProgram() { opener_override() = std::move(previous_); }

}  // namespace quelmora
