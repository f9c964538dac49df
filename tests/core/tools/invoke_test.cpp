// The headless driver runs one command through the real gateway on a real file and
// answers as the gateway does, for every subsystem's commands.

#include <gtest/gtest.h>

#include <algorithm>

#include "exchange/exchange_test_support.h"
#include "support/invoke_driver.h"
#include "support/test_store.h"

namespace quelmora::testing {
namespace {

TEST(InvokeDriver, DayCommandsOnARealFile) {
  TempDir dir;
  const auto data = dir.path() / "new data";

  // An args of nullopt starts the driver without ARGS_JSON, which is not the same as an empty
  // object or an empty string.
  struct Step {
    const char* command;
    std::optional<std::string> args;
    const char* out;
    int exit_code;
  };
  // Later steps depend on the rows of earlier ones, so their order is part of the test. The
  // refused block reuses the id t, and the delete after it must still leave the day without
  // blocks. The last step's trailing space belongs to the command name and must not be trimmed.
  const Step steps[] = {
      {"save_priorities", R"({"date":"2026-03-07","priorities":[{"id":"a","text":"기획서","done":true},["b","",false]]})",
       "ok null\n", 0},
      {"get_priorities", R"({"date":"2026-03-07"})",
       "ok [{\"id\":\"a\",\"text\":\"기획서\",\"done\":true,\"sort_order\":0},"
       "{\"id\":\"b\",\"text\":\"\",\"done\":false,\"sort_order\":1}]\n",
       0},
      {"save_time_block",
       R"({"date":"2026-03-08","block":{"id":"t","startSlot":10,"endSlot":14,"title":"회의","category":"meeting"}})",
       "ok null\n", 0},
      {"get_time_blocks", R"({"date":"2026-03-08"})",
       "ok [{\"id\":\"t\",\"startSlot\":10,\"endSlot\":14,\"title\":\"회의\",\"category\":\"meeting\"}]\n", 0},
      {"save_time_block",
       R"({"date":"2026-03-08","block":{"id":"t","startSlot":14,"endSlot":10,"title":"회의","category":"meeting"}})",
       "err 시작 시간이 종료 시간보다 앞서야 합니다\n", 1},
      {"delete_time_block", R"({"id":"t"})", "ok null\n", 0},
      {"get_time_blocks", R"({"date":"2026-03-08"})", "ok []\n", 0},
      {"get_dates_with_data", std::nullopt, "ok [\"2026-03-07\",\"2026-03-08\"]\n", 0},
      {"get_priorities", std::nullopt,
       "err invalid args `date` for command `get_priorities`: command get_priorities missing required key date\n", 1},
      {"get_priorities ", "{}", "err Command get_priorities  not found\n", 1},
  };
  for (const auto& step : steps) {
    const ProgramRun run = run_driver(data, step.command, step.args);
    EXPECT_EQ(run.out, step.out) << step.command << " " << step.args.value_or("");
    // A refused command is still an answer: it goes to standard output with exit code 1, and
    // standard error stays empty.
    EXPECT_EQ(run.err, "") << step.command;
    EXPECT_EQ(run.exit_code, step.exit_code) << step.command;
  }
  EXPECT_TRUE(std::filesystem::is_directory(data / "attachments"));
  EXPECT_TRUE(std::filesystem::is_regular_file(data / "quelmora.db"));
}

TEST(InvokeDriver, StatisticsImportAndExportCommands) {
  TempDir dir;
  const auto data = dir.path() / "data";
  // This keeps standard output alone. It still tells success from refusal, since answers begin
  // with "ok " or "err ".
  auto out = [&](const std::string& command, const std::string& args) { return run_driver(data, command, args).out; };
  EXPECT_EQ(out("save_time_block",
                R"({"date":"2024-03-07","block":{"id":"a","startSlot":10,"endSlot":12,"title":"t","category":"work"}})"),
            "ok null\n");
  // Slots 10 to 12 count as 60 minutes, so a slot is half an hour and the end slot is not
  // included. With no priorities on that day the completion rate is 0, not the result of a
  // division by zero.
  EXPECT_EQ(out("get_stats", R"({"startDate":"2024-03-01","endDate":"2024-03-31"})"),
            R"(ok [{"date":"2024-03-07","totalPriorities":0,"donePriorities":0,"completionRate":0,"timeBlocksCount":1,"categoryMinutes":[{"category":"work","minutes":60}]}])"
            "\n");

  const std::string imported =
      out("import_ics", Json{{"path", test_data("import_sample.ics").string()}, {"date", "2024-03-07"}}.dump());
  // Checked first because the next line cuts off the three characters of "ok " and parses the
  // rest. An error text would make the parser throw.
  ASSERT_TRUE(imported.starts_with("ok [")) << imported;
  EXPECT_EQ(Json::parse(imported.substr(3)).size(), 6u);
  // The date "x" is no date, yet the answer is about the file that cannot be read.
  EXPECT_EQ(out("import_ics", Json{{"path", (dir.path() / "none.ics").string()}, {"date", "x"}}.dump()),
            "err 파일을 읽을 수 없습니다: No such file or directory (os error 2)\n");

  EXPECT_EQ(out("export_csv", path_args(dir.path() / "out.csv")), "ok null\n");
  // The first section's heading is 19 bytes long with its line break, so this compares the start
  // of the file and leaves the rows open.
  EXPECT_EQ(read_bytes(dir.path() / "out.csv").substr(0, 19), "=== Priorities ===\n");
  EXPECT_EQ(out("export_json", path_args(dir.path() / "out.json")), "ok null\n");
  // The block saved first and the six the import stored.
  const Json blocks = Json::parse(read_bytes(dir.path() / "out.json"))["timeBlocks"];
  EXPECT_EQ(blocks.size(), 7u);
  // The import must neither replace the block with id a nor add a second one under that id.
  EXPECT_EQ(std::count_if(blocks.begin(), blocks.end(), [](const Json& b) { return b["id"] == "a"; }), 1);
  // An export does not create a folder that is missing from its path.
  EXPECT_EQ(out("export_json", path_args(dir.path() / "missing" / "out.json")),
            "err 파일 저장 실패: No such file or directory (os error 2)\n");
}

TEST(InvokeDriver, BoardCommands) {
  TempDir dir;
  const auto data = dir.path() / "data";
  auto out = [&](const std::string& command, const std::string& args) { return run_driver(data, command, args).out; };
  const Json note = Json::parse(out("add_brain_dump_item", R"({"text":"메모"})").substr(3));
  EXPECT_EQ(note["text"], "메모");
  // The note's id comes from the first answer, because the driver ran as a separate process and
  // the stored row is the one link between the two calls.
  const std::string card = out("brain_dump_to_kanban", Json{{"id", note["id"]}, {"targetColumn", "ready"}}.dump());
  ASSERT_EQ(card.rfind("ok ", 0), 0u) << card;
  EXPECT_EQ(Json::parse(card.substr(3))["columnName"], "ready");
  // Turning the note into a card moves it, so the list of notes is empty afterwards.
  EXPECT_EQ(out("get_brain_dump_items", "{}"), "ok []\n");
  // Source names are case-sensitive: "kanban" is accepted elsewhere, "Kanban" is not. The made-up
  // id x does not matter here, as the answer is about the source.
  EXPECT_EQ(out("archive_item", R"({"id":"x","source":"Kanban"})"), "err Invalid source\n");
  // The name ".." refers to a folder that exists, but it is answered like a missing attachment.
  EXPECT_EQ(out("open_attachment", R"({"filename":".."})"), "err File not found\n");
  EXPECT_EQ(out("empty_trash", "{}"), "ok null\n");
}

TEST(InvokeDriver, CommandsPrintsTheGatewaysTableAndTheRecordKeys) {
  const ProgramRun run = run_program({QUELMORA_INVOKE_EXE, "--commands"});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;

  const Json contract = Json::parse(run.out);
  std::vector<std::string> names;
  for (const auto& command : contract["commands"]) names.push_back(command["name"]);
  // The driver's list is compared with the table linked into this test, in the same order, so a
  // command added to one alone is noticed.
  EXPECT_EQ(names, std::vector<std::string>(command_names().begin(), command_names().end()));
  EXPECT_EQ(contract["commands"][13].dump(), R"({"name":"add_kanban_item","args":["text","column","description"]})");
  EXPECT_EQ(contract["commands"][26].dump(), R"({"name":"import_ics","args":["path","date"]})");
  EXPECT_EQ(contract["commands"][5].dump(), R"({"name":"get_brain_dump_items","args":[]})");
  EXPECT_EQ(contract["records"]["Priority"].dump(), R"(["id","text","done","sort_order"])");
  EXPECT_EQ(contract["records"]["KanbanBoard"].dump(), R"(["backlog","ready","inProgress","review","done"])");
  EXPECT_EQ(contract["records"].size(), 8u);
  // The description limit counts bytes, 1024 × 1024 = 1,048,576, and the contract carries the
  // refusal text together with the number.
  EXPECT_EQ(contract["descriptionLimit"].dump(),
            R"({"bytes":1048576,"text":"설명이 너무 깁니다: 1 MiB까지 저장할 수 있습니다"})");
}

// No shell stands between a test and the driver: quotes, an apostrophe and what a shell
// would expand arrive as written, in the folder's name, the command and its arguments.
TEST(InvokeDriver, ArgumentsArriveExactlyAsWritten) {
  TempDir dir;
  // After C++ unescaping the folder is named Kim's "data" $HOME, with the dollar sign as an
  // ordinary character.
  const auto data = dir.path() / "Kim's \"data\" $HOME";
  const std::string text = "it's done; `id` $(id) 'x' \\ 끝";
  // The extra pair of braces makes priorities an array holding one object. Without it the list of
  // pairs would become the object itself.
  const Json args = {{"date", "2026-03-07"}, {"priorities", {{{"id", "o'clock"}, {"text", text}, {"done", false}}}}};

  EXPECT_EQ(run_driver(data, "save_priorities", args.dump()).out, "ok null\n");
  const ProgramRun read = run_driver(data, "get_priorities", R"({"date":"2026-03-07"})");
  // Checked before parsing, so that a refusal is reported with both output streams instead of as a
  // parse error.
  ASSERT_EQ(read.out.rfind("ok ", 0), 0u) << read.out << read.err;
  const Json rows = Json::parse(read.out.substr(3));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["id"], "o'clock");
  EXPECT_EQ(rows[0]["text"], text);
  EXPECT_TRUE(std::filesystem::is_regular_file(data / "quelmora.db"));
  // The unknown name is repeated in the answer, which shows that the apostrophe reached the
  // gateway too.
  EXPECT_EQ(run_driver(data, "it's", "{}").out, "err Command it's not found\n");
}

// How the driver itself refuses to start: on standard error, with exit code 2, and
// without touching the data folder.
TEST(InvokeDriver, UsageMistakes) {
  TempDir dir;
  const auto data = dir.path() / "data";
  // Exit code 2 means that the driver could not use its arguments, while 1 means that a command
  // was refused. The missing folder afterwards shows that the JSON is checked before the data
  // folder is created.
  const ProgramRun bad_json = run_driver(data, "get_priorities", "{date:");
  EXPECT_EQ(bad_json.out, "");
  EXPECT_EQ(bad_json.err, "ARGS_JSON is not valid JSON\n");
  EXPECT_EQ(bad_json.exit_code, 2);
  EXPECT_FALSE(std::filesystem::exists(data));

  // 60,000 levels in a field: refused while reading, the driver itself does not crash.
  const std::string deep = R"({"date":"2026-03-07","priorities":)" + std::string(60000, '[') +
                           std::string(60000, ']') + "}";
  // The object around the field adds one level to the 60,000. The whole argument is about 120,000
  // bytes, and Linux commonly caps a single argument at 128 KiB, so a much deeper text could not
  // be passed this way.
  const ProgramRun too_deep = run_driver(data, "save_priorities", deep);
  EXPECT_EQ(too_deep.out, "");
  EXPECT_EQ(too_deep.err, "ARGS_JSON: the arguments are nested more than 512 levels deep\n");
  EXPECT_EQ(too_deep.exit_code, 2);
  EXPECT_FALSE(std::filesystem::exists(data));

  // The lists start with the program itself, so sizes 1 and 2 lack a command and size 5 has one
  // argument too many.
  for (const auto& argv : std::vector<std::vector<std::string>>{
           {QUELMORA_INVOKE_EXE},
           {QUELMORA_INVOKE_EXE, data.string()},
           {QUELMORA_INVOKE_EXE, data.string(), "get_priorities", "{}", "{}"},
       }) {
    const ProgramRun run = run_program(argv);
    EXPECT_EQ(run.err, "usage: quelmora-invoke DATA_DIR COMMAND [ARGS_JSON]\n       quelmora-invoke --commands\n")
        << argv.size();
    EXPECT_EQ(run.exit_code, 2) << argv.size();
  }
  // One check after the loop covers all three runs, since a folder made by an earlier run would
  // still be there.
  EXPECT_FALSE(std::filesystem::exists(data));
}

}  // namespace
}  // namespace quelmora::testing
