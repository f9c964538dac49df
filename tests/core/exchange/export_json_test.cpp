#include <gtest/gtest.h>

#include "export_fixture.h"
#include "exchange_test_support.h"
#include "platform/local_time.h"
#include "support/test_store.h"

namespace quelmora::testing {
namespace {

// 2024-03-07T12:34:56.789 at +09:00 (03:34:56.789 UTC).
constexpr std::int64_t kFixedNanos = 1'709'782'496'789'000'000;
constexpr std::int32_t kSeoulOffset = 9 * 3600;

class ExportJsonTest : public StoreTest {
 protected:
  std::filesystem::path out_ = dir_.path() / "export.json";
  ScopedNanoClock clock_{[] { return kFixedNanos; }};
  ScopedUtcOffset offset_{[](std::int64_t) { return kSeoulOffset; }};
};

TEST_F(ExportJsonTest, EveryRowOfTheFourTablesMatchesTheGoldenDocument) {
  sql(kExportFixtureSql);
  EXPECT_EQ(ok("export_json", path_args(out_)), "null");
  EXPECT_EQ(read_bytes(out_), read_bytes(test_data("export_fixture.expected.json")));
}

TEST_F(ExportJsonTest, EmptyDatabaseGivesEmptyArraysAndTheStampBetweenBrainDumpAndKanban) {
  ok("export_json", path_args(out_));
  EXPECT_EQ(read_bytes(out_),
            "{\n"
            "  \"brainDump\": [],\n"
            "  \"exportedAt\": \"2024-03-07T12:34:56.789+09:00\",\n"
            "  \"kanban\": [],\n"
            "  \"priorities\": [],\n"
            "  \"timeBlocks\": []\n"
            "}");
}

TEST_F(ExportJsonTest, ReplacesTheWholeContentOfAnExistingFile) {
  write_bytes(out_, std::string(4096, '~'));
  ok("export_json", path_args(out_));
  const std::string text = read_bytes(out_);
  EXPECT_EQ(text.front(), '{');
  EXPECT_EQ(text.back(), '}');
  EXPECT_EQ(text.find('~'), std::string::npos);
}

TEST_F(ExportJsonTest, WriteFailuresAnswerTheSaveErrorAndChangeNothing) {
  sql(kExportFixtureSql);
  EXPECT_EQ(err("export_json", path_args(dir_.path() / "no-such-folder" / "export.json")),
            "파일 저장 실패: No such file or directory (os error 2)");
  EXPECT_EQ(err("export_json", path_args(dir_.path())), "파일 저장 실패: Is a directory (os error 21)");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "no-such-folder"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM priorities"), "4");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM kanban"), "4");
}

TEST_F(ExportJsonTest, QueryFailuresAnswerTheDatabaseTextAndWriteNothing) {
  sql(kExportFixtureSql);
  sql("UPDATE priorities SET done = 'yes' WHERE id = 'p1'");
  EXPECT_EQ(err("export_json", path_args(out_)), "Invalid column type Text at index: 4, name: done");
  EXPECT_FALSE(std::filesystem::exists(out_));

  sql("UPDATE priorities SET done = 1; DROP TABLE kanban");
  EXPECT_EQ(err("export_json", path_args(out_)), "no such table: kanban");
  EXPECT_FALSE(std::filesystem::exists(out_));
}

TEST_F(ExportJsonTest, PoisonedLockWritesNothing) {
  poison();
  EXPECT_EQ(err("export_json", path_args(out_)), "poisoned lock: another task failed inside");
  EXPECT_FALSE(std::filesystem::exists(out_));
}

struct StampCase {
  std::int64_t nanos;
  std::int32_t offset;
  const char* text;
};

TEST(Rfc3339, FractionAndOffsetRules) {
  const StampCase cases[] = {
      // the fraction: none when zero, else the fewest of 3, 6 or 9 digits that hold it
      {1'709'782'496'000'000'000, kSeoulOffset, "2024-03-07T12:34:56+09:00"},
      {1'709'782'496'789'000'000, kSeoulOffset, "2024-03-07T12:34:56.789+09:00"},
      {1'709'782'496'001'000'000, kSeoulOffset, "2024-03-07T12:34:56.001+09:00"},
      {1'709'782'496'789'100'000, kSeoulOffset, "2024-03-07T12:34:56.789100+09:00"},
      {1'709'782'496'000'001'000, kSeoulOffset, "2024-03-07T12:34:56.000001+09:00"},
      {1'709'782'496'789'123'456, kSeoulOffset, "2024-03-07T12:34:56.789123456+09:00"},
      {1'709'782'496'000'000'001, kSeoulOffset, "2024-03-07T12:34:56.000000001+09:00"},
      // UTC keeps a numeric offset; negative and half-hour offsets; the local date rolls over
      {1'709'782'496'000'000'000, 0, "2024-03-07T03:34:56+00:00"},
      {1'709'782'496'000'000'000, -5 * 3600, "2024-03-06T22:34:56-05:00"},
      {1'709'782'496'000'000'000, -(3 * 3600 + 1800), "2024-03-07T00:04:56-03:30"},
      {1'709'782'496'000'000'000, 5 * 3600 + 2700, "2024-03-07T09:19:56+05:45"},
      {1'709'823'600'000'000'000, kSeoulOffset, "2024-03-08T00:00:00+09:00"},
      // leap day, the epoch and before it
      {1'709'164'800'000'000'000, 0, "2024-02-29T00:00:00+00:00"},
      {0, 0, "1970-01-01T00:00:00+00:00"},
      {-1, 0, "1969-12-31T23:59:59.999999999+00:00"},
      {-86'400'000'000'000, kSeoulOffset, "1969-12-31T09:00:00+09:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_rfc3339(c.nanos, c.offset), c.text) << c.nanos << " " << c.offset;
}

TEST(Rfc3339, LocalNowUsesTheOffsetAtThatInstant) {
  std::int64_t asked = -1;
  ScopedNanoClock clock([] { return std::int64_t{1'709'782'496'500'000'000}; });
  ScopedUtcOffset offset([&](std::int64_t seconds) {
    asked = seconds;
    return 3600;
  });
  EXPECT_EQ(local_rfc3339_now(), "2024-03-07T04:34:56.500+01:00");
  EXPECT_EQ(asked, 1'709'782'496);
}

}  // namespace
}  // namespace quelmora::testing
