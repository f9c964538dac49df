#pragma once
// The one handler through which the page reaches the core: it matches the command name,
// decodes the arguments, runs the body and answers the call exactly once.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/json_reader.h"
#include "store/app_state.h"

namespace quelmora {

struct Reply {
  bool ok = false;
  std::string text;  // the reply as compact JSON when ok, otherwise the error text
};

// Answers nothing when the name is none of the program's commands: the caller then
// answers with command_not_found_text. `state` may be null before the shared state is
// registered; every command then fails with the missing-state text.
std::optional<Reply> invoke_handler(AppState* state, std::string_view command, const Json& args);

std::string command_not_found_text(std::string_view command);

// The command names in the order the handler registers them.
const std::vector<std::string_view>& command_names();

// A command's name and the keys of its arguments in the order they are decoded.
struct CommandSignature {
  std::string_view name;
  std::vector<std::string_view> argument_keys;
  // The body only reads: the database is as it was after it, so a reply read before it
  // is still what a read after it would answer.
  bool only_reads = false;
};
// Every command in the order the handler registers them.
const std::vector<CommandSignature>& command_signatures();

// True for a command whose body only reads (see CommandSignature::only_reads); false for
// every other name, known or not.
bool command_only_reads(std::string_view command);

}  // namespace quelmora
