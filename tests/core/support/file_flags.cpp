/*
 * Sets and clears file flags by running chattr through the shell, remembering whether setting them
 * worked.
 */
#include "support/file_flags.h"

#include <cstdlib>

namespace quelmora::testing {

bool chattr(const std::string& change, const std::vector<std::filesystem::path>& files) {
  std::string command = "chattr " + change;
  for (const auto& file : files) command += " '" + file.string() + "'";
  return std::system((command + " 2>/dev/null").c_str()) == 0;
}

FlagsSet::FlagsSet(std::string flag, std::vector<std::filesystem::path> files)
    : flag_(std::move(flag)), files_(std::move(files)) {
  set_ = chattr("+" + flag_, files_);
}

// The destructor calls this again after an explicit clear; set_ is false by then, so the second
// call does nothing.
void FlagsSet::clear() {
  if (set_) chattr("-" + flag_, files_);
  set_ = false;
}

}  // namespace quelmora::testing
