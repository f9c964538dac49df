// The headless driver runs one command through the real gateway on a real file.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "support/test_store.h"

namespace quelmora::testing {
namespace {

struct DriverRun {
  std::string out;
  int exit_code;
};

// Inside single quotes a POSIX shell expands nothing, and the apostrophe is the one character that
// ends them. Each is written as a closing quote, an escaped apostrophe and an opening quote, so
// it's becomes 'it'\''s'.
std::string shell_quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

DriverRun driver(const std::filesystem::path& data_dir, const std::string& command, const std::string& args = "") {
  // Empty args leave the argument out altogether, which differs from passing "{}". Standard error
  // is merged into the output, so an unexpected message there breaks the comparison.
  std::string line = std::string(QUELMORA_INVOKE_EXE) + " " + shell_quote(data_dir.string()) + " " +
                     shell_quote(command) + (args.empty() ? "" : " " + shell_quote(args)) + " 2>&1";
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return {"popen failed", -1};
  std::string out;
  std::array<char, 4096> buffer;
  while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  // pclose answers a wait status, not the exit code. A driver ended by a signal gives -1, which no
  // expected code equals.
  const int status = pclose(pipe);
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(InvokeDriver, DayCommandsOnARealFile) {
  TempDir dir;
  // The folder does not exist yet and has a space in its name: the driver must create it, and the
  // quoting must keep it one argument.
  const auto data = dir.path() / "new data";

  struct Step {
    const char* command;
    const char* args;
    const char* out;
    int exit_code;
  };
  // The steps run in order on one data folder, each in a new process, so what a later step reads
  // must have reached the file. A priority may also be given as an array of its values, as
  // ["b","",false] shows. The day 2026-03-08 is still listed after its last block is deleted.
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
      {"get_dates_with_data", "", "ok [\"2026-03-07\",\"2026-03-08\"]\n", 0},
      {"get_priorities", "",
       "err invalid args `date` for command `get_priorities`: command get_priorities missing required key date\n", 1},
      {"get_priorities ", "{}", "err Command get_priorities  not found\n", 1},
  };
  for (const auto& step : steps) {
    const DriverRun run = driver(data, step.command, step.args);
    EXPECT_EQ(run.out, step.out) << step.command << " " << step.args;
    EXPECT_EQ(run.exit_code, step.exit_code) << step.command;
  }
  EXPECT_TRUE(std::filesystem::is_directory(data / "attachments"));
  EXPECT_TRUE(std::filesystem::is_regular_file(data / "quelmora.db"));
}

TEST(InvokeDriver, CommandsPrintsTheGatewaysTableAndTheRecordKeys) {
  FILE* pipe = popen((std::string(QUELMORA_INVOKE_EXE) + " --commands").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  std::array<char, 4096> buffer;
  while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  // Zero means a normal end with exit code 0, and the output is shown otherwise.
  ASSERT_EQ(pclose(pipe), 0) << out;

  const Json contract = Json::parse(out);
  std::vector<std::string> names;
  for (const auto& command : contract["commands"]) names.push_back(command["name"]);
  // The order counts too, because the positions used below depend on it.
  EXPECT_EQ(names, std::vector<std::string>(command_names().begin(), command_names().end()));
  // Positions start at zero, so this is the fourteenth command. Comparing the dumped text checks
  // the order of the keys along with their values.
  EXPECT_EQ(contract["commands"][13].dump(), R"({"name":"add_kanban_item","args":["text","column","description"]})");
  EXPECT_EQ(contract["commands"][26].dump(), R"({"name":"import_ics","args":["path","date"]})");
  EXPECT_EQ(contract["commands"][5].dump(), R"({"name":"get_brain_dump_items","args":[]})");
  EXPECT_EQ(contract["records"]["Priority"].dump(), R"(["id","text","done","sort_order"])");
  EXPECT_EQ(contract["records"]["KanbanBoard"].dump(), R"(["backlog","ready","inProgress","review","done"])");
  EXPECT_EQ(contract["records"].size(), 8u);
}

}  // namespace
}  // namespace quelmora::testing
