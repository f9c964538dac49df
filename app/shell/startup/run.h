#pragma once
// Puts the program together on the shell and runs it until the tray's "quit".

#include <cstddef>
#include <functional>
#include <string>

#include "shell/context/app_context.h"
#include "util/result.h"

namespace quelmora::shell {

inline constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;

using ContextFactory = std::function<AppContext()>;

struct ContextThreadError {
  enum class Kind { NotCreated, FailedInside } kind;
  std::string text;
};

// Runs `factory` on a thread of its own with a stack of `stack_size` bytes, and waits
// for it. The context is built there so that its construction has a stack of known size
// whatever the main thread was given (ulimit -s, the platform's default); the thread is
// joined before the application exists, so nothing else runs beside it.
Result<AppContext, ContextThreadError> build_context_on_thread(const ContextFactory& factory,
                                                               std::size_t stack_size = kContextThreadStack);

// Never returns: the process ends with the exit code requested through the tray (0),
// or with 101 after a fatal failure.
// run() first makes sure that no other copy of the program uses the same data folder
// (single_instance.h); run_with() puts the program together and, given the guard of the
// folder, answers later starts with the window.
class InstanceGuard;
[[noreturn]] void run();
[[noreturn]] void run_with(const ContextFactory& factory, InstanceGuard* instance = nullptr);

}  // namespace quelmora::shell
