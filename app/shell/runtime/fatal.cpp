#include "shell/runtime/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/runtime/failure_notice.h"

namespace quelmora::shell {

void stop(std::string_view message) {
  // Standard error first: should the notice itself fail, the reason is written already.
  const std::string line = std::string(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  show_failure_notice(message);
  std::_Exit(kFatalExitCode);
}

}  // namespace quelmora::shell
