/*
 * Builds JSON text by appending to a string. write_object sorts and lays out the members of one
 * object, while PrettyObjectShape works out the order and the text between values once, so that
 * many objects of one kind need only their values. PrettyArray collects elements from either route
 * in body_ and closes the text in take. An object's opening brace is never indented here: whoever
 * places the object, as open_element does, has already written the blanks.
 */
#include "commands/exchange/pretty_json.h"

#include <algorithm>

#include "records/json_writer.h"

namespace quelmora {

namespace {

void indent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth) * 2, ' '); }

// std::string_view compares through char_traits<char>, byte by byte as unsigned values.
template <class Member>
void sort_by_key(std::vector<Member>& members) {
  std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) { return a.key < b.key; });
}

// Sorts `members` in place, so callers hand over a vector of their own. At depth 1 the members get
// four blanks and the closing brace two.
template <class Member, class WriteValue>
void write_object(std::string& out, std::vector<Member>& members, int depth, WriteValue write_value) {
  if (members.empty()) {
    out += "{}";
    return;
  }
  sort_by_key(members);
  out += "{\n";
  bool first = true;
  for (const Member& member : members) {
    if (!first) out += ",\n";
    first = false;
    indent(out, depth + 1);
    write_json(out, member.key);
    out += ": ";
    write_value(out, member);
  }
  out += '\n';
  indent(out, depth);
  out += '}';
}

}  // namespace

void write_pretty_scalar(std::string& out, const JsonScalar& value) {
  std::visit([&](const auto& v) { write_json(out, v); }, value);
}

void write_pretty_object(std::string& out, std::vector<JsonMember> members, int depth) {
  write_object(out, members, depth, [](std::string& o, const JsonMember& m) { write_pretty_scalar(o, m.value); });
}

void write_pretty_object(std::string& out, std::vector<WrittenMember> members, int depth) {
  write_object(out, members, depth, [](std::string& o, const WrittenMember& m) { o += m.text; });
}

PrettyObjectShape::PrettyObjectShape(std::vector<std::string_view> keys, int depth) {
  std::vector<std::size_t> order(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts positions rather than keys, so each member keeps the index the value callback knows it
  // by: keys "b", "a" give the order 1, 0.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  for (const std::size_t index : order) {
    std::string prefix = members_.empty() ? "{\n" : ",\n";
    indent(prefix, depth + 1);
    write_json(prefix, keys[index]);
    prefix += ": ";
    members_.push_back({index, std::move(prefix)});
  }
  if (members_.empty()) {
    closing_ = "{}";
    return;
  }
  closing_ = "\n";
  indent(closing_, depth);
  closing_ += '}';
}

void PrettyArray::open_element() {
  body_ += empty_ ? "[\n" : ",\n";
  empty_ = false;
  indent(body_, depth_ + 1);
}

void PrettyArray::add(std::vector<JsonMember> members) {
  open_element();
  write_pretty_object(body_, std::move(members), depth_ + 1);
}

std::string PrettyArray::take() {
  if (empty_) return "[]";
  body_ += '\n';
  indent(body_, depth_);
  body_ += ']';
  // With the flag set again and the body emptied, a later add starts a new array with its own
  // bracket.
  empty_ = true;
  return std::exchange(body_, std::string());
}

}  // namespace quelmora
