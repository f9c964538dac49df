#pragma once
// Decodes one command's arguments by key from the argument object the page sent.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/json_reader.h"

namespace quelmora {

class Arguments {
 public:
  // An argument object that is not a JSON object counts as one with every key missing.
  Arguments(std::string_view command, const Json& object) : command_(command), object_(object) {}

  Result<std::string> text(std::string_view key) const;
  // Null and an absent key both read as none.
  Result<std::optional<std::string>> optional_text(std::string_view key) const;
  Result<std::vector<std::string>> text_list(std::string_view key) const;
  Result<std::vector<Priority>> priorities(std::string_view key) const;
  Result<TimeBlock> time_block(std::string_view key) const;

 private:
  template <class T, class Read>
  Result<T> required(std::string_view key, Read read) const;
  std::string failure(std::string_view key, std::string_view detail) const;
  const Json* find(std::string_view key) const;

  std::string_view command_;
  const Json& object_;
};

}  // namespace quelmora
