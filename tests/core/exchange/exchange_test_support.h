#pragma once
// Shared bits of the import and export tests: golden files and argument objects.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "records/json_reader.h"

namespace quelmora::testing {

inline std::filesystem::path test_data(const std::string& name) {
  return std::filesystem::path(QUELMORA_TEST_DATA_DIR) / "exchange" / name;
}

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// {"path": ...} with the path escaped as JSON.
inline std::string path_args(const std::filesystem::path& path) {
  return Json{{"path", path.string()}}.dump();
}

}  // namespace quelmora::testing
