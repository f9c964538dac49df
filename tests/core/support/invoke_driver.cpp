/*
 * Builds the driver's argument list and hands it to run_program.
 */
#include "support/invoke_driver.h"

namespace quelmora::testing {

ProgramRun run_driver(const std::filesystem::path& data_dir, const std::string& command,
                      const std::optional<std::string>& args, const ChildSetup& in_child) {
  std::vector<std::string> argv = {QUELMORA_INVOKE_EXE, data_dir.string(), command};
  // An empty string is still passed on; only nullopt leaves the argument out.
  if (args) argv.push_back(*args);
  return run_program(argv, in_child);
}

}  // namespace quelmora::testing
