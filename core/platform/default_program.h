#pragma once
// Opening a file with the desktop's default program for its type, and the small process
// launcher underneath it.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "util/result.h"

namespace quelmora {

// Starts `program` (looked up on PATH) with `args` as its argument list, never through a
// shell, and returns without waiting: a detached thread reaps the process when it ends,
// so no zombie is left behind. Answers the process id, or the system's error text.
Result<int> spawn_detached(const std::string& program, const std::vector<std::string>& args);

// Hands the file to the desktop's opener (xdg-open) and answers as soon as that started;
// whether a program then shows the file is not reported back.
Result<Unit> open_with_default_program(const std::filesystem::path& path);

// Replaces what open_with_default_program does until the guard is destroyed (tests only).
class ScopedDefaultProgram {
 public:
  using Opener = std::function<Result<Unit>(const std::filesystem::path&)>;
  explicit ScopedDefaultProgram(Opener opener);
  ~ScopedDefaultProgram();
  ScopedDefaultProgram(const ScopedDefaultProgram&) = delete;
  ScopedDefaultProgram& operator=(const ScopedDefaultProgram&) = delete;

 private:
  Opener previous_;
};

}  // namespace quelmora
