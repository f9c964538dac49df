// The four commands answer the same through the command-line tool as through the gateway.

#include <gtest/gtest.h>

#include <cstdio>

#include "exchange_test_support.h"
#include "support/test_store.h"

namespace quelmora::testing {
namespace {

// Inside single quotes the shell takes everything literally except the quote itself, which is
// written by closing, adding an escaped quote and reopening: it's becomes 'it'\''s'.
std::string shell_quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Each call is a new process, so results carry over from one to the next only through `data_dir`.
// `command` goes in unquoted and must be a plain word. Only standard output is captured, and if
// the pipe cannot be opened the result is empty.
std::string run_invoke(const std::filesystem::path& data_dir, const std::string& command, const std::string& args) {
  const std::string line = shell_quote(QUELMORA_INVOKE_EXE) + " " + shell_quote(data_dir.string()) + " " + command +
                           " " + shell_quote(args);
  std::string output;
  if (FILE* pipe = ::popen(line.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    ::pclose(pipe);
  }
  return output;
}

TEST(InvokeTool, RunsTheStatisticsImportAndExportCommands) {
  TempDir dir;
  const auto data = dir.path() / "data";
  EXPECT_EQ(run_invoke(data, "save_time_block",
                       R"({"date":"2024-03-07","block":{"id":"a","startSlot":10,"endSlot":12,"title":"t","category":"work"}})"),
            "ok null\n");
  // Slots 10 to 12 are two half hours, hence 60 minutes.
  EXPECT_EQ(run_invoke(data, "get_stats", R"({"startDate":"2024-03-01","endDate":"2024-03-31"})"),
            R"(ok [{"date":"2024-03-07","totalPriorities":0,"donePriorities":0,"completionRate":0,"timeBlocksCount":1,"categoryMinutes":[{"category":"work","minutes":60}]}])"
            "\n");

  const std::string imported =
      run_invoke(data, "import_ics", Json{{"path", test_data("import_sample.ics").string()}, {"date", "2024-03-07"}}.dump());
  ASSERT_TRUE(imported.starts_with("ok [")) << imported;
  // Skips the three characters of "ok " to reach the JSON. Only the number of blocks is compared,
  // because their ids depend on the clock.
  EXPECT_EQ(Json::parse(imported.substr(3)).size(), 6u);
  // The date "x" is no date, yet the answer is the read error: the missing file is reported first.
  EXPECT_EQ(run_invoke(data, "import_ics", Json{{"path", (dir.path() / "none.ics").string()}, {"date", "x"}}.dump()),
            "err 파일을 읽을 수 없습니다: No such file or directory (os error 2)\n");

  EXPECT_EQ(run_invoke(data, "export_csv", path_args(dir.path() / "out.csv")), "ok null\n");
  // The heading is 18 characters and its line feed makes 19.
  EXPECT_EQ(read_bytes(dir.path() / "out.csv").substr(0, 19), "=== Priorities ===\n");
  EXPECT_EQ(run_invoke(data, "export_json", path_args(dir.path() / "out.json")), "ok null\n");
  // The block saved by hand still comes first, ahead of the six imported ones.
  EXPECT_EQ(Json::parse(read_bytes(dir.path() / "out.json"))["timeBlocks"][0]["id"], "a");
  // An export does not create a missing parent folder; it answers the error.
  EXPECT_EQ(run_invoke(data, "export_json", path_args(dir.path() / "missing" / "out.json")),
            "err 파일 저장 실패: No such file or directory (os error 2)\n");
}

}  // namespace
}  // namespace quelmora::testing
