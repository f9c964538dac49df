#pragma once
// The headless driver, quelmora-invoke DATA_DIR COMMAND [ARGS_JSON], as the core's tests
// run it: one command through the real gateway on a real data folder.

#include <filesystem>
#include <optional>
#include <string>

#include "support/run_program.h"

namespace quelmora::testing {

// Without `args` the driver is called with two arguments and reads the command's
// arguments as an empty object. `in_child` runs before the driver starts (see run_program).
ProgramRun run_driver(const std::filesystem::path& data_dir, const std::string& command,
                      const std::optional<std::string>& args = std::nullopt, const ChildSetup& in_child = {});

}  // namespace quelmora::testing
