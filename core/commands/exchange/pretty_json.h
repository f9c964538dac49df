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

// The layout of one kind of flat object at a nesting depth, worked out once: the order
// in which its members are written and the text before each value. Objects of that
// kind are then written member by member, without sorting or building members per object.
class PrettyObjectShape {
 public:
  PrettyObjectShape(std::vector<std::string_view> keys, int depth);

  // Appends one object; `value(out, index)` appends the value of the member whose key
  // was keys[index].
  template <class WriteValue>
  void write(std::string& out, WriteValue&& value) const {
    for (const auto& member : members_) {
      out += member.prefix;
      value(out, member.index);
    }
    out += closing_;
  }

 private:
  struct Member {
    std::size_t index;
    std::string prefix;
  };
  std::vector<Member> members_;
  std::string closing_;
};

// An array of flat objects at a given nesting depth (0 for the document itself).
class PrettyArray {
 public:
  explicit PrettyArray(int depth) : depth_(depth) {}
  void add(std::vector<JsonMember> members);
  // Appends one object of `shape`, which must have been laid out at this array's depth + 1.
  template <class WriteValue>
  void add(const PrettyObjectShape& shape, WriteValue&& value) {
    open_element();
    shape.write(body_, value);
  }
  // The array's text; the writer is empty afterwards.
  std::string take();

 private:
  void open_element();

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
