#include "bench_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <system_error>

namespace quelmora::bench {

BenchFolder::BenchFolder(const std::string& prefix) {
  // mkdtemp picks a name nobody holds, so a folder of another run (or of an earlier
  // process that had this pid) is never taken over nor removed by this one.
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::filesystem::filesystem_error("cannot make a benchmark folder", pattern,
                                            std::error_code(errno, std::generic_category()));
  }
  path_ = pattern;
}

BenchFolder::~BenchFolder() {
  std::error_code ignored;  // a destructor must not throw; what cannot go is left to the system
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace quelmora::bench
