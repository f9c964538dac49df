#pragma once
// Runs a program of ours from a test with an argument vector and no shell in between, so
// any text (quotes, spaces, Korean, a lone apostrophe) reaches it exactly as written.

#include <functional>
#include <string>
#include <vector>

namespace quelmora::testing {

struct ProgramRun {
  std::string out;     // everything it wrote to standard output
  std::string err;     // everything it wrote to standard error
  int exit_code = -1;  // its exit status; -1 when it could not start or was ended by a signal
};

// Runs in the child between fork and exec (join a namespace, say); answers false to give
// up before exec. Only async-signal-safe calls belong here: the parent may have threads.
using ChildSetup = std::function<bool()>;

// Runs argv[0] with argv as its arguments and standard input from /dev/null, waits for it
// and answers what it printed on each stream and how it ended.
ProgramRun run_program(const std::vector<std::string>& argv, const ChildSetup& in_child = {});

}  // namespace quelmora::testing
