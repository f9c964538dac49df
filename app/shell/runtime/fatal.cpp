#include "shell/runtime/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quelmora::shell {

void stop(std::string_view message) {
  const std::string line = std::string(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  std::_Exit(kFatalExitCode);
}

}  // namespace quelmora::shell
