#include "commands/boards/attachment_names.h"

#include <vector>

namespace quelmora {

std::string source_file_name(std::string_view path) {
  // Empty and "." components carry no name ("a/b/" and "a/b/." both name b).
  std::string_view last;
  bool found = false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view component = path.substr(start, end - start);
    if (!component.empty() && component != ".") {
      last = component;
      found = true;
    }
    start = end + 1;
  }
  if (!found || last == "..") return {};
  return lossy_utf8(last);
}

std::string stored_attachment_name(std::int64_t millis, std::string_view source_path) {
  return std::to_string(millis) + "_" + source_file_name(source_path);
}

bool is_plain_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Only the slash separates names here; a colon or a backslash is part of a name.
  return name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

}  // namespace quelmora
