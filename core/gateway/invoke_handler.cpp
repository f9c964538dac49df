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

struct Command {
  std::string_view name;
  Handler handler;
};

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
  std::apply([&](auto&... arg) { ((failure || arg.ok() || (failure = arg.error(), true)), ...); }, decoded);
  if (failure) return Err{std::move(*failure)};
  return std::apply([&](auto&... arg) { return reply(body(std::move(arg).value()...)); }, decoded);
}

std::string missing_state_text(std::string_view command) {
  return "state not managed for field `state` on command `" + std::string(command) +
         "`. You must call `.manage()` before using this command";
}

// Bodies that need the shared state; `state` is checked before any argument is read.
template <class Decode>
Handler with_state(std::string_view name, Decode decode) {
  return [name, decode](AppState* state, const Arguments& args) -> Result<std::string> {
    if (state == nullptr) return Err{missing_state_text(name)};
    return decode(*state, args);
  };
}

#define QM_COMMAND(name_, decode_) \
  Command { #name_, with_state(#name_, decode_) }

const std::vector<Command>& command_table() {
  using S = AppState;
  using A = Arguments;
  static const std::vector<Command> table = {
      QM_COMMAND(get_priorities, [](S& s, const A& a) {
        return call([&](std::string date) { return get_priorities(s, date); }, std::tuple{a.text("date")});
      }),
      QM_COMMAND(save_priorities, [](S& s, const A& a) {
        return call([&](std::string date, std::vector<Priority> list) { return save_priorities(s, date, list); },
                    std::tuple{a.text("date"), a.priorities("priorities")});
      }),
      QM_COMMAND(get_time_blocks, [](S& s, const A& a) {
        return call([&](std::string date) { return get_time_blocks(s, date); }, std::tuple{a.text("date")});
      }),
      QM_COMMAND(save_time_block, [](S& s, const A& a) {
        return call([&](std::string date, TimeBlock block) { return save_time_block(s, date, block); },
                    std::tuple{a.text("date"), a.time_block("block")});
      }),
      QM_COMMAND(delete_time_block, [](S& s, const A& a) {
        return call([&](std::string id) { return delete_time_block(s, id); }, std::tuple{a.text("id")});
      }),
      QM_COMMAND(get_brain_dump_items, [](S& s, const A&) { return reply(get_brain_dump_items(s)); }),
      QM_COMMAND(add_brain_dump_item, [](S& s, const A& a) {
        return call([&](std::string text, std::optional<std::string> description) {
          return add_brain_dump_item(s, text, description);
        }, std::tuple{a.text("text"), a.optional_text("description")});
      }),
      QM_COMMAND(toggle_brain_dump_item, [](S& s, const A& a) {
        return call([&](std::string id) { return toggle_brain_dump_item(s, id); }, std::tuple{a.text("id")});
      }),
      QM_COMMAND(delete_brain_dump_item, [](S& s, const A& a) {
        return call([&](std::string id) { return delete_brain_dump_item(s, id); }, std::tuple{a.text("id")});
      }),
      QM_COMMAND(update_brain_dump_item, [](S& s, const A& a) {
        return call([&](std::string id, std::string text, std::string description) {
          return update_brain_dump_item(s, id, text, description);
        }, std::tuple{a.text("id"), a.text("text"), a.text("description")});
      }),
      QM_COMMAND(brain_dump_to_kanban, [](S& s, const A& a) {
        return call([&](std::string id, std::optional<std::string> target) {
          return brain_dump_to_kanban(s, id, target);
        }, std::tuple{a.text("id"), a.optional_text("targetColumn")});
      }),
      QM_COMMAND(kanban_to_brain_dump, [](S& s, const A& a) {
        return call([&](std::string id) { return kanban_to_brain_dump(s, id); }, std::tuple{a.text("id")});
      }),
      QM_COMMAND(get_kanban_items, [](S& s, const A&) { return reply(get_kanban_items(s)); }),
      QM_COMMAND(add_kanban_item, [](S& s, const A& a) {
        return call([&](std::string text, std::string column, std::optional<std::string> description) {
          return add_kanban_item(s, text, column, description);
        }, std::tuple{a.text("text"), a.text("column"), a.optional_text("description")});
      }),
      QM_COMMAND(move_kanban_item, [](S& s, const A& a) {
        return call([&](std::string id, std::string to) { return move_kanban_item(s, id, to); },
                    std::tuple{a.text("id"), a.text("toColumn")});
      }),
      QM_COMMAND(update_kanban_item, [](S& s, const A& a) {
        return call([&](std::string id, std::string text, std::string description) {
          return update_kanban_item(s, id, text, description);
        }, std::tuple{a.text("id"), a.text("text"), a.text("description")});
      }),
      QM_COMMAND(delete_kanban_item, [](S& s, const A& a) {
        return call([&](std::string id) { return delete_kanban_item(s, id); }, std::tuple{a.text("id")});
      }),
      QM_COMMAND(reorder_kanban_items, [](S& s, const A& a) {
        return call([&](std::string column, std::vector<std::string> ids) {
          return reorder_kanban_items(s, column, ids);
        }, std::tuple{a.text("column"), a.text_list("ids")});
      }),
      QM_COMMAND(archive_item, [](S& s, const A& a) {
        return call([&](std::string id, std::string source) { return archive_item(s, id, source); },
                    std::tuple{a.text("id"), a.text("source")});
      }),
      QM_COMMAND(restore_item, [](S& s, const A& a) {
        return call([&](std::string id, std::string source) { return restore_item(s, id, source); },
                    std::tuple{a.text("id"), a.text("source")});
      }),
      QM_COMMAND(permanent_delete_item, [](S& s, const A& a) {
        return call([&](std::string id, std::string source) { return permanent_delete_item(s, id, source); },
                    std::tuple{a.text("id"), a.text("source")});
      }),
      QM_COMMAND(get_archived_items, [](S& s, const A&) { return reply(get_archived_items(s)); }),
      QM_COMMAND(get_trashed_items, [](S& s, const A&) { return reply(get_trashed_items(s)); }),
      QM_COMMAND(empty_trash, [](S& s, const A&) { return reply(empty_trash(s)); }),
      QM_COMMAND(get_incomplete_priorities, [](S& s, const A& a) {
        return call([&](std::string date) { return get_incomplete_priorities(s, date); },
                    std::tuple{a.text("date")});
      }),
      QM_COMMAND(get_dates_with_data, [](S& s, const A&) { return reply(get_dates_with_data(s)); }),
      // The calendar import reads a file and touches no shared state, so it works even
      // before the state is registered.
      Command{"import_ics",
              [](AppState*, const A& a) {
                return call([](std::string path, std::string date) { return import_ics(path, date); },
                            std::tuple{a.text("path"), a.text("date")});
              }},
      QM_COMMAND(export_json, [](S& s, const A& a) {
        return call([&](std::string path) { return export_json(s, path); }, std::tuple{a.text("path")});
      }),
      QM_COMMAND(export_csv, [](S& s, const A& a) {
        return call([&](std::string path) { return export_csv(s, path); }, std::tuple{a.text("path")});
      }),
      QM_COMMAND(get_stats, [](S& s, const A& a) {
        return call([&](std::string start, std::string end) { return get_stats(s, start, end); },
                    std::tuple{a.text("startDate"), a.text("endDate")});
      }),
      QM_COMMAND(attach_file, [](S& s, const A& a) {
        return call([&](std::string source) { return attach_file(s, source); }, std::tuple{a.text("sourcePath")});
      }),
      QM_COMMAND(open_attachment, [](S& s, const A& a) {
        return call([&](std::string name) { return open_attachment(s, name); }, std::tuple{a.text("filename")});
      }),
      QM_COMMAND(update_brain_dump_attachments, [](S& s, const A& a) {
        return call([&](std::string id, std::string attachments) {
          return update_brain_dump_attachments(s, id, attachments);
        }, std::tuple{a.text("id"), a.text("attachments")});
      }),
      QM_COMMAND(update_kanban_attachments, [](S& s, const A& a) {
        return call([&](std::string id, std::string attachments) {
          return update_kanban_attachments(s, id, attachments);
        }, std::tuple{a.text("id"), a.text("attachments")});
      }),
  };
  return table;
}

#undef QM_COMMAND

}  // namespace

std::optional<Reply> invoke_handler(AppState* state, std::string_view command, const Json& args) {
  const Command* match = nullptr;
  for (const auto& entry : command_table()) {
    if (entry.name == command) {
      match = &entry;
      break;
    }
  }
  if (match == nullptr) return std::nullopt;

  // No failure inside a body may leave the page's call unanswered or end the process.
  try {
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
    for (const auto& entry : command_table()) list.push_back(entry.name);
    return list;
  }();
  return names;
}

}  // namespace quelmora
