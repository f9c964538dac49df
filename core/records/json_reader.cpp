#include "records/json_reader.h"

#include <charconv>
#include <limits>

namespace quelmora {

namespace {

// Integers beyond 64 bits travel as their digits in a binary value, which JSON text
// itself can never produce; the subtype marks them as such.
constexpr std::uint64_t kWideIntegerSubtype = 64;

bool is_wide_integer(const Json& value) {
  return value.is_binary() && value.get_binary().has_subtype() &&
         value.get_binary().subtype() == kWideIntegerSubtype;
}

class ArgumentParser : public nlohmann::detail::json_sax_dom_parser<Json> {
 public:
  explicit ArgumentParser(Json& root) : json_sax_dom_parser(root, false) {}

  // The parser hands over an integer it cannot hold as a floating-point number, with
  // the literal as written.
  bool number_float(Json::number_float_t value, const Json::string_t& literal) {
    if (literal.find_first_of(".eE") != Json::string_t::npos) return json_sax_dom_parser::number_float(value, literal);
    Json::binary_t digits(std::vector<std::uint8_t>(literal.begin(), literal.end()), kWideIntegerSubtype);
    return binary(digits);
  }
};

std::string quoted_for_message(const std::string& text) {
  std::string out = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\u{";
          if (c >= 0x10) out += kHex[c >> 4];
          out += kHex[c & 0xF];
          out += '}';
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

std::string float_for_message(double value) {
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::string missing_field(std::string_view key) { return "missing field `" + std::string(key) + "`"; }

std::string invalid_length(std::size_t count, std::string_view expected) {
  return "invalid length " + std::to_string(count) + ", expected " + std::string(expected);
}

// Reads a record given as an object (fields by key) or an array (fields by position).
// Each field is read by `read(index, value)`, which stores it and answers an error text
// when it fails. `required` fields must be present in an object; an array must have at
// least `min_length` elements and at most `fields.size()`.
template <class Record, class ReadField>
Result<Record> read_record(const Json& value, std::string_view struct_name,
                           std::initializer_list<std::string_view> fields, std::size_t min_length,
                           std::string_view length_expectation, ReadField read) {
  Record record{};
  if (value.is_object()) {
    std::vector<bool> seen(fields.size(), false);
    for (const auto& [key, member] : value.items()) {
      std::size_t index = 0;
      for (const auto field : fields) {
        if (field == key) break;
        ++index;
      }
      if (index == fields.size()) continue;  // keys that are not fields are ignored
      if (auto failure = read(record, index, member); !failure.empty()) return Err{std::move(failure)};
      seen[index] = true;
    }
    std::size_t index = 0;
    for (const auto field : fields) {
      if (index < min_length && !seen[index]) return Err{missing_field(field)};
      ++index;
    }
    return record;
  }
  if (value.is_array()) {
    const std::size_t count = value.size();
    const std::size_t present = std::min(count, fields.size());
    for (std::size_t index = 0; index < present; ++index) {
      if (auto failure = read(record, index, value[index]); !failure.empty()) return Err{std::move(failure)};
    }
    if (count < min_length) return Err{invalid_length(count, length_expectation)};
    if (count > fields.size()) return Err{invalid_length(count, "fewer elements in array")};
    return record;
  }
  return Err{invalid_type(value, struct_name)};
}

template <class T>
std::string assign(T& field, Result<T> read) {
  if (!read) return std::move(read).error();
  field = std::move(read).value();
  return {};
}

}  // namespace

Json parse_arguments(std::string_view text) {
  Json root;
  ArgumentParser parser(root);
  if (!Json::sax_parse(text, &parser) || parser.is_errored()) return Json(Json::value_t::discarded);
  return root;
}

std::string describe_json_value(const Json& value) {
  if (is_wide_integer(value)) {
    const auto& digits = value.get_binary();
    return "integer `" + std::string(digits.begin(), digits.end()) + "`";
  }
  switch (value.type()) {
    case Json::value_t::number_integer: return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case Json::value_t::number_unsigned: return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case Json::value_t::number_float: return "floating point `" + float_for_message(value.get<double>()) + "`";
    case Json::value_t::string: return "string " + quoted_for_message(value.get_ref<const std::string&>());
    case Json::value_t::boolean: return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "map";
    case Json::value_t::array: return "sequence";
    default: return "unexpected value";
  }
}

std::string invalid_type(const Json& value, std::string_view expected) {
  return "invalid type: " + describe_json_value(value) + ", expected " + std::string(expected);
}

Result<std::string> read_string(const Json& value) {
  if (!value.is_string()) return Err{invalid_type(value, "a string")};
  return value.get<std::string>();
}

Result<bool> read_bool(const Json& value) {
  if (!value.is_boolean()) return Err{invalid_type(value, "a boolean")};
  return value.get<bool>();
}

Result<std::int32_t> read_i32(const Json& value) {
  constexpr auto lo = std::numeric_limits<std::int32_t>::min();
  constexpr auto hi = std::numeric_limits<std::int32_t>::max();
  const auto out_of_range = [&] { return Err{"invalid value: " + describe_json_value(value) + ", expected i32"}; };
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(hi)) return out_of_range();
    return static_cast<std::int32_t>(n);
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n < lo || n > hi) return out_of_range();
    return static_cast<std::int32_t>(n);
  }
  if (is_wide_integer(value)) return out_of_range();
  return Err{invalid_type(value, "i32")};
}

Result<std::vector<std::string>> read_string_list(const Json& value) {
  if (!value.is_array()) return Err{invalid_type(value, "a sequence")};
  std::vector<std::string> list;
  list.reserve(value.size());
  for (const auto& element : value) {
    auto text = read_string(element);
    if (!text) return Err{std::move(text).error()};
    list.push_back(std::move(text).value());
  }
  return list;
}

Result<Priority> read_priority(const Json& value) {
  return read_record<Priority>(value, "struct Priority", {"id", "text", "done", "sort_order"}, 3,
                               "struct Priority with 4 elements",
                               [](Priority& p, std::size_t index, const Json& field) -> std::string {
                                 switch (index) {
                                   case 0: return assign(p.id, read_string(field));
                                   case 1: return assign(p.text, read_string(field));
                                   case 2: return assign(p.done, read_bool(field));
                                   default: return assign(p.sort_order, read_i32(field));
                                 }
                               });
}

Result<std::vector<Priority>> read_priority_list(const Json& value) {
  if (!value.is_array()) return Err{invalid_type(value, "a sequence")};
  std::vector<Priority> list;
  list.reserve(value.size());
  for (const auto& element : value) {
    auto priority = read_priority(element);
    if (!priority) return Err{std::move(priority).error()};
    list.push_back(std::move(priority).value());
  }
  return list;
}

Result<TimeBlock> read_time_block(const Json& value) {
  return read_record<TimeBlock>(value, "struct TimeBlock", {"id", "startSlot", "endSlot", "title", "category"}, 5,
                                "struct TimeBlock with 5 elements",
                                [](TimeBlock& b, std::size_t index, const Json& field) -> std::string {
                                  switch (index) {
                                    case 0: return assign(b.id, read_string(field));
                                    case 1: return assign(b.start_slot, read_i32(field));
                                    case 2: return assign(b.end_slot, read_i32(field));
                                    case 3: return assign(b.title, read_string(field));
                                    default: return assign(b.category, read_string(field));
                                  }
                                });
}

}  // namespace quelmora
