#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "bench_data.h"
#include "commands/boards/description_limit.h"
#include "gateway/invoke_handler.h"
#include "store/app_state.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace quelmora {
namespace {

using testing::TempDir;

TEST(BenchMarkdown, HasTheExactLengthAndEndsOnWholeLines) {
  for (std::size_t bytes : {2u, 100u, 4096u, 200u * 1024u, 1024u * 1024u}) {
    const std::string text = bench::bench_markdown(bytes);
    EXPECT_EQ(text.size(), bytes);
    EXPECT_EQ(text.back(), '\n');
    // Only whole UTF-8 sequences: no continuation byte starts a line or follows an ASCII byte.
    for (std::size_t i = 1; i < text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      const auto before = static_cast<unsigned char>(text[i - 1]);
      if ((byte & 0xC0) == 0x80) ASSERT_GE(before, 0x80) << "cut sequence at " << i << " of " << bytes;
    }
  }
  const std::string large = bench::bench_markdown(200 * 1024);
  for (const char* piece : {"\n## ", "**", "`release-", "](https://", "- [x] ", "\n> ", "```ts", "|---|", "\n---\n"}) {
    EXPECT_NE(large.find(piece), std::string::npos) << piece;
  }
}

// The benchmarks' long descriptions are ones the dialogs can still save.
TEST(BenchDatabase, LongDescriptionsFitUnderTheDescriptionLimit) {
  for (const auto& row : bench::kLargeDescriptions) {
    EXPECT_LE(bench::bench_markdown(row.bytes).size(), kMaxDescriptionBytes) << row.id;
  }
}

TEST(BenchDatabase, LongDescriptionsSitOnActiveRowsAtTheTopOfTheirColumns) {
  TempDir dir;
  auto conn = open_database(dir.path() / "quelmora.db");
  ASSERT_TRUE(conn);
  ASSERT_TRUE(bench::fill_bench_database(*conn, {3, 20, 20, true}));
  AppState state(dir.path(), std::move(conn).value());

  auto kanban = invoke_handler(&state, "get_kanban_items", Json::object());
  ASSERT_TRUE(kanban && kanban->ok);
  const Json columns = Json::parse(kanban->text);
  EXPECT_EQ(columns["ready"][0]["id"], "k1");
  EXPECT_EQ(columns["ready"][0]["text"], "긴 설명 1MB");
  EXPECT_EQ(columns["ready"][0]["description"].get<std::string>().size(), 1024u * 1024u);
  EXPECT_EQ(columns["inProgress"][0]["id"], "k2");
  EXPECT_EQ(columns["inProgress"][0]["description"].get<std::string>().size(), 200u * 1024u);

  auto notes = invoke_handler(&state, "get_brain_dump_items", Json::object());
  ASSERT_TRUE(notes && notes->ok);
  std::size_t long_notes = 0;
  for (const Json& note : Json::parse(notes->text)) {
    if (note["id"] == "n0" || note["id"] == "n1") {
      ++long_notes;
      EXPECT_GE(note["description"].get<std::string>().size(), 200u * 1024u);
    }
  }
  EXPECT_EQ(long_notes, 2u);
}

TEST(MakeBenchDb, WritesTheDatabaseOnceAndNeverOverwritesIt) {
  TempDir dir;
  const auto data = dir.path() / "it's data";
  const std::string exe = QUELMORA_MAKE_BENCH_DB_EXE;
  ASSERT_EQ(testing::run_program({exe, data.string()}).exit_code, 0);
  EXPECT_TRUE(std::filesystem::is_directory(data / "attachments"));
  const auto size = std::filesystem::file_size(data / "quelmora.db");
  EXPECT_GT(size, 4u * 1024u * 1024u);

  EXPECT_NE(testing::run_program({exe, data.string()}).exit_code, 0);
  EXPECT_EQ(std::filesystem::file_size(data / "quelmora.db"), size);
  EXPECT_NE(testing::run_program({exe}).exit_code, 0);
}

}  // namespace
}  // namespace quelmora
