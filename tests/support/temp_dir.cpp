/*
 * Makes a uniquely named directory and removes it with its contents on destruction.
 */
#include "support/temp_dir.h"

#include <atomic>
#include <random>
#include <string>

namespace quelmora::testing {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("quelmora-test-" + std::to_string(rd()) + "-" + std::to_string(rd()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error_code a failed removal does not throw from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace quelmora::testing
