/*
 * Looks up a command's arguments by key and decodes them, wrapping each failure in a message that
 * names the key and the command. Most kinds go through required, which treats an absent key as an
 * error; optional_text does its own lookup, because there absence and null are valid answers.
 */
#include "gateway/arguments.h"

namespace quelmora {

// The pointer refers into object_, itself a reference, so the caller's JSON must outlive its use.
const Json* Arguments::find(std::string_view key) const {
  if (!object_.is_object()) return nullptr;
  const auto it = object_.find(std::string(key));
  return it == object_.end() ? nullptr : &*it;
}

std::string Arguments::failure(std::string_view key, std::string_view detail) const {
  std::string text = "invalid args `";
  text += key;
  text += "` for command `";
  text += command_;
  text += "`: ";
  text += detail;
  return text;
}

template <class T, class Read>
Result<T> Arguments::required(std::string_view key, Read read) const {
  // Only absence is handled here: a JSON null is found like any other value and goes to `read`,
  // which decides.
  const Json* value = find(key);
  if (value == nullptr) {
    return Err{failure(key, "command " + std::string(command_) + " missing required key " + std::string(key))};
  }
  Result<T> decoded = read(*value);
  if (!decoded) return Err{failure(key, decoded.error())};
  return decoded;
}

Result<std::string> Arguments::text(std::string_view key) const {
  return required<std::string>(key, read_string);
}

Result<std::optional<std::string>> Arguments::optional_text(std::string_view key) const {
  const Json* value = find(key);
  if (value == nullptr || value->is_null()) return std::optional<std::string>{};
  auto decoded = read_string(*value);
  if (!decoded) return Err{failure(key, decoded.error())};
  return std::optional<std::string>{std::move(decoded).value()};
}

Result<std::vector<std::string>> Arguments::text_list(std::string_view key) const {
  return required<std::vector<std::string>>(key, read_string_list);
}

Result<std::vector<Priority>> Arguments::priorities(std::string_view key) const {
  return required<std::vector<Priority>>(key, read_priority_list);
}

Result<TimeBlock> Arguments::time_block(std::string_view key) const {
  return required<TimeBlock>(key, read_time_block);
}

}  // namespace quelmora
