/*
 * Dispatches a command name and its JSON arguments to a C++ function and turns the outcome into a
 * Reply. The command table pairs each name with a handler that with_state builds from the function
 * and its argument descriptors; when run, the handler checks the state, decodes the arguments,
 * calls the body and writes the result as JSON. invoke_handler finds the entry and runs it,
 * turning exceptions into failed replies. The signatures and names given to other code are derived
 * from the same table, so a command is entered in one place.
 */
#include "gateway/invoke_handler.h"

#include <exception>
#include <functional>
#include <tuple>

#include "commands/boards/board_commands.h"
#include "commands/calendar/calendar_commands.h"
#include "commands/day/day_commands.h"
#include "commands/exchange/exchange_commands.h"
#include "commands/stats/stats_commands.h"
#include "gateway/arguments.h"
#include "records/json_writer.h"

namespace quelmora {

namespace {

using Handler = std::function<Result<std::string>(AppState*, const Arguments&)>;

// The signature is the part command_signatures copies out; the handler stays in the table.
struct Command {
  CommandSignature signature;
  Handler handler;
};

// Brings bodies with different result types to the one type Handler returns: an error passes on as
// it is, a value becomes JSON text.
template <class T>
Result<std::string> reply(Result<T> result) {
  if (!result) return Err{std::move(result).error()};
  return to_json(std::move(result).value());
}

// Decoded arguments arrive in the table's order (a braced list is evaluated left to
// right); the first one that failed is the one answered and the body is not called.
template <class Body, class... Decoded>
Result<std::string> call(Body&& body, std::tuple<Result<Decoded>...> decoded) {
  std::optional<std::string> failure;
  // Every argument is already decoded here; the fold only looks for the first error. If the second
  // and third of three failed, the second's text is kept, since a set `failure` skips the rest.
  std::apply([&](auto&... arg) { ((failure || arg.ok() || (failure = arg.error(), true)), ...); }, decoded);
  if (failure) return Err{std::move(*failure)};
  // Reached only when every result holds a value, so value() may be taken from each. An empty
  // tuple calls the body with the state alone.
  return std::apply([&](auto&... arg) { return reply(body(std::move(arg).value()...)); }, decoded);
}

std::string missing_state_text(std::string_view command) {
  return "state not managed for field `state` on command `" + std::string(command) +
         "`. You must call `.manage()` before using this command";
}

// One argument of a command: its key and the kind it is decoded as.
template <class T, Result<T> (Arguments::*Decode)(std::string_view) const>
struct Arg {
  // The decoding method is a template argument, so each alias below fixes type and method together
  // and a table entry supplies just the key.
  std::string_view key;
  Result<T> decode(const Arguments& args) const { return (args.*Decode)(key); }
};
using Text = Arg<std::string, &Arguments::text>;
using OptionalText = Arg<std::optional<std::string>, &Arguments::optional_text>;
using TextList = Arg<std::vector<std::string>, &Arguments::text_list>;
using PriorityList = Arg<std::vector<Priority>, &Arguments::priorities>;
using Block = Arg<TimeBlock, &Arguments::time_block>;

// A body that takes the shared state, then its arguments; `state` is checked before
// any argument is read.
template <class Body, class... Args>
Command with_state(std::string_view name, Body body, Args... args) {
  // The keys in the signature and the decoding come from the same `args`, so they cannot drift
  // apart. The handler outlives this call and therefore captures by value; `name` is only a view,
  // which stays valid because the macros pass a string literal.
  return {{name, {args.key...}}, [name, body, args...](AppState* state, const Arguments& a) -> Result<std::string> {
            if (state == nullptr) return Err{missing_state_text(name)};
            return call([&](auto&&... value) { return body(*state, value...); }, std::tuple{args.decode(a)...});
          }};
}

// Marks a command whose body changes nothing in the database. Any write, even a purge
// that a listing runs on its way (get_trashed_items), keeps a command off this list.
Command only_reads(Command command) {
  command.signature.only_reads = true;
  return command;
}

// The function's identifier becomes the command name, so renaming a function also changes the name
// the page must send. __VA_OPT__ drops the comma for commands without arguments, such as
// empty_trash.
#define QM_COMMAND(name_, ...) with_state(#name_, name_ __VA_OPT__(, ) __VA_ARGS__)
#define QM_READ(name_, ...) only_reads(QM_COMMAND(name_ __VA_OPT__(, ) __VA_ARGS__))

const std::vector<Command>& command_table() {
  // Descriptors must stand in the order of the function's parameters after the state. Where
  // several are Text, as in move_kanban_item, swapping two still compiles but hands the body its
  // values the wrong way round. The keys must match those in the page's argument object letter for
  // letter.
  static const std::vector<Command> table = {
      QM_READ(get_priorities, Text{"date"}),
      QM_COMMAND(save_priorities, Text{"date"}, PriorityList{"priorities"}),
      QM_READ(get_time_blocks, Text{"date"}),
      QM_COMMAND(save_time_block, Text{"date"}, Block{"block"}),
      QM_COMMAND(delete_time_block, Text{"id"}),
      QM_READ(get_brain_dump_items),
      QM_COMMAND(add_brain_dump_item, Text{"text"}, OptionalText{"description"}),
      QM_COMMAND(toggle_brain_dump_item, Text{"id"}),
      QM_COMMAND(delete_brain_dump_item, Text{"id"}),
      QM_COMMAND(update_brain_dump_item, Text{"id"}, Text{"text"}, Text{"description"}),
      QM_COMMAND(brain_dump_to_kanban, Text{"id"}, OptionalText{"targetColumn"}),
      QM_COMMAND(kanban_to_brain_dump, Text{"id"}),
      QM_READ(get_kanban_items),
      QM_COMMAND(add_kanban_item, Text{"text"}, Text{"column"}, OptionalText{"description"}),
      QM_COMMAND(move_kanban_item, Text{"id"}, Text{"toColumn"}),
      QM_COMMAND(update_kanban_item, Text{"id"}, Text{"text"}, Text{"description"}),
      QM_COMMAND(delete_kanban_item, Text{"id"}),
      QM_COMMAND(reorder_kanban_items, Text{"column"}, TextList{"ids"}),
      QM_COMMAND(archive_item, Text{"id"}, Text{"source"}),
      QM_COMMAND(restore_item, Text{"id"}, Text{"source"}),
      QM_COMMAND(permanent_delete_item, Text{"id"}, Text{"source"}),
      QM_READ(get_archived_items),
      QM_COMMAND(get_trashed_items),
      QM_COMMAND(empty_trash),
      QM_READ(get_incomplete_priorities, Text{"date"}),
      QM_READ(get_dates_with_data),
      QM_COMMAND(import_ics, Text{"path"}, Text{"date"}),
      QM_COMMAND(export_json, Text{"path"}),
      QM_COMMAND(export_csv, Text{"path"}),
      QM_READ(get_stats, Text{"startDate"}, Text{"endDate"}),
      QM_COMMAND(attach_file, Text{"sourcePath"}),
      QM_COMMAND(open_attachment, Text{"filename"}),
      QM_COMMAND(update_brain_dump_attachments, Text{"id"}, Text{"attachments"}),
      QM_COMMAND(update_kanban_attachments, Text{"id"}, Text{"attachments"}),
  };
  return table;
}

#undef QM_READ
#undef QM_COMMAND

}  // namespace

std::optional<Reply> invoke_handler(AppState* state, std::string_view command, const Json& args) {
  const Command* match = nullptr;
  for (const auto& entry : command_table()) {
    if (entry.signature.name == command) {
      match = &entry;
      break;
    }
  }
  // No reply at all means an unknown command, which the caller can thus tell from a command that
  // was found and failed.
  if (match == nullptr) return std::nullopt;

  // No failure inside a body may leave the page's call unanswered or end the process.
  try {
    // The temporary Arguments only refers to `command` and `args`; both live until the handler has
    // returned its own string.
    Result<std::string> result = match->handler(state, Arguments(command, args));
    if (!result) return Reply{false, std::move(result).error()};
    return Reply{true, std::move(result).value()};
  } catch (const std::exception& e) {
    return Reply{false, "command " + std::string(command) + " failed: " + e.what()};
  } catch (...) {
    return Reply{false, "command " + std::string(command) + " failed"};
  }
}

std::string command_not_found_text(std::string_view command) {
  return "Command " + std::string(command) + " not found";
}

const std::vector<std::string_view>& command_names() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> list;
    for (const auto& signature : command_signatures()) list.push_back(signature.name);
    return list;
  }();
  return names;
}

// An unknown name answers false, the same as a command that may write.
bool command_only_reads(std::string_view command) {
  for (const auto& signature : command_signatures()) {
    if (signature.name == command) return signature.only_reads;
  }
  return false;
}

// Built from the table on first use, as command_names is built from this list. Going through
// functions rather than globals means each list exists before the next one reads it, whichever is
// asked for first.
const std::vector<CommandSignature>& command_signatures() {
  static const std::vector<CommandSignature> signatures = [] {
    std::vector<CommandSignature> list;
    for (const auto& entry : command_table()) list.push_back(entry.signature);
    return list;
  }();
  return signatures;
}

}  // namespace quelmora
