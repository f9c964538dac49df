// quelmora-invoke DATA_DIR COMMAND [ARGS_JSON]
// quelmora-invoke --commands
//
// Runs one command through the same gateway the desktop shell uses, against the database
// in DATA_DIR, and prints "ok <reply JSON>" or "err <error text>" on one line.
//
// With --commands it prints the gateway's contract as one JSON object, for checks that
// the page's command client and record types still match it: "commands", each command's
// name and argument keys in the gateway's order, and "records", each record's keys in
// the order they are written; "descriptionLimit", the largest description in bytes and
// the text that refuses a longer one, which the page's dialogs check before sending.

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "commands/boards/description_limit.h"
#include "gateway/invoke_handler.h"
#include "platform/private_files.h"
#include "records/record_fields.h"
#include "store/data_files.h"
#include "store/database.h"

namespace {

// One command or record on each line, so a change shows as a change of its line.
std::string contract_text() {
  using namespace quelmora;
  std::string text = "{\n  \"commands\": [";
  bool first = true;
  for (const auto& signature : command_signatures()) {
    text += first ? "\n    " : ",\n    ";
    first = false;
    text += Json{{"name", signature.name}, {"args", signature.argument_keys}}.dump();
  }
  text += "\n  ],\n  \"records\": {";
  first = true;
  for (const auto& record : record_key_tables()) {
    text += first ? "\n    " : ",\n    ";
    first = false;
    text += Json(record.name).dump() + ": " + Json(record.keys).dump();
  }
  text += "\n  },\n  \"descriptionLimit\": ";
  text += Json{{"bytes", kMaxDescriptionBytes}, {"text", kDescriptionTooLongText}}.dump();
  text += "\n}";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quelmora;
  if (argc == 2 && std::string_view(argv[1]) == "--commands") {
    std::cout << contract_text() << "\n";
    return 0;
  }
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: quelmora-invoke DATA_DIR COMMAND [ARGS_JSON]\n       quelmora-invoke --commands\n";
    return 2;
  }
  const std::filesystem::path data_dir = argv[1];
  const std::string command = argv[2];

  Json args = Json::object();
  if (argc == 4) {
    auto parsed = parse_arguments(argv[3]);
    if (!parsed) {
      if (parsed.error() == kArgumentsNotJsonText) std::cerr << "ARGS_JSON is not valid JSON\n";
      else std::cerr << "ARGS_JSON: " << parsed.error() << "\n";
      return 2;
    }
    args = std::move(parsed).value();
  }

  // The same private folders as the program's own start-up.
  for (const auto& folder : {data_dir, data_dir / kAttachmentsFolderName}) {
    if (auto created = make_private_folder(folder); !created) {
      std::cerr << "cannot create " << folder.string() << ": " << created.error() << "\n";
      return 2;
    }
  }
  auto conn = open_database(data_dir / "quelmora.db");
  if (!conn) {
    std::cerr << "cannot open the database: " << db_error_text(std::move(conn).error()) << "\n";
    return 2;
  }
  AppState state(data_dir, std::move(conn).value());

  auto reply = invoke_handler(&state, command, args);
  if (!reply) {
    std::cout << "err " << command_not_found_text(command) << "\n";
    return 1;
  }
  std::cout << (reply->ok ? "ok " : "err ") << reply->text << "\n";
  return reply->ok ? 0 : 1;
}
