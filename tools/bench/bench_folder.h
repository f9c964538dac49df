#pragma once
// The benchmarks' scratch folders: each run writes a ten-years database (about 8 MB) and
// its exports under the temporary directory, and must not leave them there.

#include <filesystem>
#include <string>

namespace quelmora::bench {

// A fresh folder of its own under the temporary directory, named `prefix` and six random
// characters, removed with everything in it when its owner goes: at the end of a scope,
// while an exception unwinds, or at the process's exit for one held in a static. Throws
// std::filesystem::filesystem_error when the folder cannot be made.
class BenchFolder {
 public:
  explicit BenchFolder(const std::string& prefix = "quelmora-bench-");
  ~BenchFolder();
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace quelmora::bench
