#include "records/json_reader.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "records/record_fields.h"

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

  bool too_deep() const { return too_deep_; }

  bool start_object(std::size_t elements) { return open() && json_sax_dom_parser::start_object(elements); }
  bool start_array(std::size_t elements) { return open() && json_sax_dom_parser::start_array(elements); }
  bool end_object() {
    --depth_;
    return json_sax_dom_parser::end_object();
  }
  bool end_array() {
    --depth_;
    return json_sax_dom_parser::end_array();
  }

  // The parser hands over an integer it cannot hold as a floating-point number, with
  // the literal as written.
  bool number_float(Json::number_float_t value, const Json::string_t& literal) {
    if (literal.find_first_of(".eE") != Json::string_t::npos) return json_sax_dom_parser::number_float(value, literal);
    Json::binary_t digits(std::vector<std::uint8_t>(literal.begin(), literal.end()), kWideIntegerSubtype);
    return binary(digits);
  }

 private:
  // Answering false stops the parser at once, before the deeper level is built.
  bool open() {
    if (depth_ == kMaxArgumentDepth) {
      too_deep_ = true;
      return false;
    }
    ++depth_;
    return true;
  }

  std::size_t depth_ = 0;
  bool too_deep_ = false;
};

// A received text as an error message shows it to a person: between quotation marks,
// with every control character and DEL as \u{hex} in as few digits as it takes. This is
// not JSON (write_json's strings use \u00XX, \b and \f, and leave DEL alone) and is
// never parsed back; the two share only the escapes of the quotation mark, the backslash,
// \n, \r and \t.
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

Result<std::string> read_value(const Json& value, std::string*) { return read_string(value); }
Result<bool> read_value(const Json& value, bool*) { return read_bool(value); }
Result<std::int32_t> read_value(const Json& value, std::int32_t*) { return read_i32(value); }

// Reads field number `index` of the record's field table from `value` into its member;
// answers the reader's message when it fails, nothing when it was read.
template <class Record>
std::string read_field(Record& record, std::size_t index, const Json& value) {
  std::string failure;
  std::size_t position = 0;
  for_each_field<Record>([&](const auto& field) {
    if (position++ != index) return;
    auto read = read_value(value, &(record.*field.member));
    if (!read) failure = std::move(read).error();
    else record.*field.member = std::move(read).value();
  });
  return failure;
}

// Reads a record given as an object (fields by key) or an array (fields by position in
// its field table). The first `required` fields must be present in an object; an array
// must have at least `required` elements and no more than the record has fields.
template <class Record>
Result<Record> read_record(const Json& value, std::size_t required, std::string_view length_expectation) {
  const RecordKeys fields = record_keys<Record>();
  const std::string struct_name = "struct " + std::string(fields.name);
  Record record{};
  if (value.is_object()) {
    std::vector<bool> seen(fields.keys.size(), false);
    for (const auto& [key, member] : value.items()) {
      const auto found = std::find(fields.keys.begin(), fields.keys.end(), key);
      if (found == fields.keys.end()) continue;  // keys that are not fields are ignored
      const auto index = static_cast<std::size_t>(found - fields.keys.begin());
      if (auto failure = read_field(record, index, member); !failure.empty()) return Err{std::move(failure)};
      seen[index] = true;
    }
    for (std::size_t index = 0; index < required; ++index) {
      if (!seen[index]) return Err{missing_field(fields.keys[index])};
    }
    return record;
  }
  if (value.is_array()) {
    const std::size_t count = value.size();
    const std::size_t present = std::min(count, fields.keys.size());
    for (std::size_t index = 0; index < present; ++index) {
      if (auto failure = read_field(record, index, value[index]); !failure.empty()) return Err{std::move(failure)};
    }
    if (count < required) return Err{invalid_length(count, length_expectation)};
    if (count > fields.keys.size()) return Err{invalid_length(count, "fewer elements in array")};
    return record;
  }
  return Err{invalid_type(value, struct_name)};
}

}  // namespace

Result<Json> parse_arguments(std::string_view text) {
  Json root;
  ArgumentParser parser(root);
  const bool parsed = Json::sax_parse(text, &parser);
  if (parser.too_deep()) return Err{std::string(kArgumentsTooDeepText)};
  if (!parsed || parser.is_errored()) return Err{std::string(kArgumentsNotJsonText)};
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
  // sort_order may be left out; it then reads as 0.
  return read_record<Priority>(value, 3, "struct Priority with 4 elements");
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
  return read_record<TimeBlock>(value, 5, "struct TimeBlock with 5 elements");
}

}  // namespace quelmora
