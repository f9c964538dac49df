/*
 * Checks the CSV export by running the command on a prepared database and comparing the written
 * file byte for byte. The tests load the shared fixture rows, or leave the tables empty, and then
 * pass a target path inside the test's own folder. Failures are provoked on the file side, in the
 * queries and at the lock, and each must leave the data or the target untouched. The quoting
 * helper is tested by itself.
 */
#include <gtest/gtest.h>

#include "commands/exchange/exchange_commands.h"
#include "export_fixture.h"
#include "exchange_test_support.h"
#include "support/test_store.h"

namespace quelmora::testing {
namespace {

class ExportCsvTest : public StoreTest {
 protected:
  // Only a path: no file exists here until an export writes one, which the checks for a missing
  // file rely on.
  std::filesystem::path out_ = dir_.path() / "export.csv";
};

TEST_F(ExportCsvTest, EveryRowOfTheFourTablesMatchesTheGoldenText) {
  sql(kExportFixtureSql);
  EXPECT_EQ(ok("export_csv", path_args(out_)), "null");
  EXPECT_EQ(read_bytes(out_), read_bytes(test_data("export_fixture.expected.csv")));
}

TEST_F(ExportCsvTest, EmptyDatabaseGivesTitlesAndHeadersOnly) {
  ok("export_csv", path_args(out_));
  // An empty line separates the sections, and none follows the last header.
  EXPECT_EQ(read_bytes(out_),
            "=== Priorities ===\n"
            "date,sort_order,text,done\n"
            "\n"
            "=== Time Blocks ===\n"
            "date,start_slot,end_slot,title,category\n"
            "\n"
            "=== Brain Dump ===\n"
            "text,done,description,created_at\n"
            "\n"
            "=== Kanban ===\n"
            "column,sort_order,text,description,created_at\n");
}

TEST_F(ExportCsvTest, WriteFailuresAnswerTheSaveErrorAndChangeNothing) {
  sql(kExportFixtureSql);
  // The missing folder is not created on the way; the system's own error is passed on.
  EXPECT_EQ(err("export_csv", path_args(dir_.path() / "no-such-folder" / "export.csv")),
            "파일 저장 실패: No such file or directory (os error 2)");
  EXPECT_EQ(err("export_csv", path_args(dir_.path())), "파일 저장 실패: Is a directory (os error 21)");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM brain_dump"), "3");
  // The inner query sorts first so that the joined text has a fixed order.
  EXPECT_EQ(scalar("SELECT group_concat(id || ':' || status, ' ') FROM (SELECT id, status FROM kanban ORDER BY id)"),
            "k1:active k2:archived k3:deleted k4:active");
}

TEST_F(ExportCsvTest, QueryFailuresAnswerTheDatabaseTextAndWriteNothing) {
  sql(kExportFixtureSql);
  sql("UPDATE time_blocks SET title = X'41' WHERE id = 't1'");
  // Title is the fourth column read, so its index is 3. The priorities before it were readable,
  // yet no partial file remains.
  EXPECT_EQ(err("export_csv", path_args(out_)), "Invalid column type Blob at index: 3, name: title");
  EXPECT_FALSE(std::filesystem::exists(out_));

  // The title is made readable again first, so that the missing table is the only fault left.
  sql("UPDATE time_blocks SET title = 'back' WHERE id = 't1'; DROP TABLE brain_dump");
  EXPECT_EQ(err("export_csv", path_args(out_)), "no such table: brain_dump");
  EXPECT_FALSE(std::filesystem::exists(out_));
}

TEST_F(ExportCsvTest, PoisonedLockWritesNothing) {
  poison();
  EXPECT_EQ(err("export_csv", path_args(out_)), "poisoned lock: another task failed inside");
  EXPECT_FALSE(std::filesystem::exists(out_));
}

// Commas and line breaks pass unchanged, and no enclosing marks are added: say "hi" becomes say
// ""hi"".
TEST(CsvQuote, DoublesQuotationMarksAndNothingElse) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"\"", "\"\""},
      {"say \"hi\"", "say \"\"hi\"\""},
      {"a,b\nc\r\n\\", "a,b\nc\r\n\\"},
      {"한국어 \"인용\"", "한국어 \"\"인용\"\""},
  };
  for (const auto& [text, quoted] : cases) EXPECT_EQ(csv_quote(text), quoted) << text;
}

}  // namespace
}  // namespace quelmora::testing
