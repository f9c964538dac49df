#pragma once
// The export document's text: two-blank indentation, "key": value, members of every
// object in ascending byte order of their keys whatever order they were added in, "[]"
// for an empty array, raw UTF-8 with JSON's escapes, no line break after the last
// closing bracket. Arrays are written as their records arrive, so a large export holds
// its text once rather than a tree of every row as well.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quelmora {

using JsonScalar = std::variant<std::string, std::int32_t, bool>;

struct JsonMember {
  std::string_view key;
  JsonScalar value;
};

// A member whose value has already been written as pretty JSON at its nesting depth.
struct WrittenMember {
  std::string_view key;
  std::string text;
};

// An array of flat objects at a given nesting depth (0 for the document itself).
class PrettyArray {
 public:
  explicit PrettyArray(int depth) : depth_(depth) {}
  void add(std::vector<JsonMember> members);
  // The array's text; the writer is empty afterwards.
  std::string take();

 private:
  int depth_;
  std::string body_;
  bool empty_ = true;
};

// Appends one object of scalar members at nesting `depth`.
void write_pretty_object(std::string& out, std::vector<JsonMember> members, int depth);
// Appends one object of already-written members at nesting `depth`.
void write_pretty_object(std::string& out, std::vector<WrittenMember> members, int depth);

// One scalar as JSON text.
void write_pretty_scalar(std::string& out, const JsonScalar& value);

}  // namespace quelmora
