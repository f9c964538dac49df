// A full disk through the headless driver, on a real small file system: the save that
// does not fit answers a clear error, what was saved before stays and the file stays
// sound, and an export that does not fit leaves the earlier export byte for byte.

#include <gtest/gtest.h>

#include <algorithm>

#include "exchange/exchange_test_support.h"
#include "store/database.h"
#include "store/queries.h"
#include "support/invoke_driver.h"
#include "support/small_file_system.h"
#include "support/test_store.h"

namespace quelmora::testing {
namespace {

namespace fs = std::filesystem;

// Ids are the prefix and a running number, such as kept0 to kept3. Starting from Json::array()
// makes a count of zero an empty list instead of null. The letters are ASCII, so text_bytes is
// also the length in characters.
Json rows_of(const std::string& date, const std::string& id, std::size_t text_bytes, int count) {
  Json rows = Json::array();
  for (int k = 0; k < count; ++k) rows.push_back({{"id", id + std::to_string(k)}, {"text", std::string(text_bytes, 'x')}, {"done", false}});
  return {{"date", date}, {"priorities", rows}};
}

class DiskFull : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(mount_point_);
    std::string why_not;
    // Without a mount small_ stays null. The skip in SetUp keeps the test body from running, so
    // the body may use small_ unchecked.
    small_ = SmallFileSystem::mount(mount_point_, 512, why_not);
    if (!small_) GTEST_SKIP() << "a small tmpfs cannot be mounted here (" << why_not << ")";
  }

  std::string driver(const std::string& command, const Json& args) {
    // The driver gets paths under inside(), while this process reads the same files under
    // outside(). Refusals are printed on standard output as "err ...", so that stream is enough.
    return run_driver(small_->inside() / "data", command, args.dump(), small_->enter()).out;
  }
  Json path_in(const char* name) { return {{"path", (small_->inside() / name).string()}}; }

  // The order matters: mount_point_ is built from dir_, and members are destroyed in reverse, so
  // small_ goes before the folder that holds its mount point.
  TempDir dir_;
  fs::path mount_point_ = dir_.path() / "small";
  std::unique_ptr<SmallFileSystem> small_;
};

TEST_F(DiskFull, AFailingSaveAndAFailingExportLoseNothing) {
  ASSERT_EQ(driver("save_priorities", rows_of("2026-03-07", "kept", 10000, 4)), "ok null\n");
  const std::string saved = driver("get_priorities", {{"date", "2026-03-07"}});
  ASSERT_EQ(driver("export_json", path_in("backup.json")), "ok null\n");
  ASSERT_EQ(driver("export_csv", path_in("backup.csv")), "ok null\n");
  const std::string json_before = read_bytes(small_->outside() / "backup.json");
  const std::string csv_before = read_bytes(small_->outside() / "backup.csv");
  // The four texts alone make 40,000 bytes, so a smaller export would mean that rows are missing.
  ASSERT_GT(json_before.size(), 40000u);

  small_->fill(48 * 1024);
  // Ten texts of 10,000 bytes need at least 100,000 bytes of space.
  EXPECT_EQ(driver("save_priorities", rows_of("2026-03-08", "lost", 10000, 10)), "err database or disk is full\n");
  EXPECT_EQ(driver("get_priorities", {{"date", "2026-03-07"}}), saved);
  EXPECT_EQ(driver("export_json", path_in("backup.json")),
            "err 파일 저장 실패: No space left on device (os error 28)\n");
  EXPECT_EQ(driver("export_csv", path_in("backup.csv")), "err 파일 저장 실패: No space left on device (os error 28)\n");
  EXPECT_EQ(read_bytes(small_->outside() / "backup.json"), json_before);
  EXPECT_EQ(read_bytes(small_->outside() / "backup.csv"), csv_before);

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(small_->outside())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // An exact list also shows that the failed exports left no partial or temporary file beside the
  // old ones. It is sorted first because a directory iterator gives no fixed order.
  EXPECT_EQ(names, (std::vector<std::string>{"backup.csv", "backup.json", "data", "filler"}));

  small_->release();
  const fs::path db = small_->inside() / "data" / "quelmora.db";
  EXPECT_EQ(small_->run_inside([&] {
    auto conn = open_database(db);
    if (!conn) return 2;
    auto check = query_rows<std::string>(*conn, "PRAGMA integrity_check", [](const Statement& r) { return r.text(0); });
    auto lost = query_rows<std::int64_t>(*conn, "SELECT COUNT(*) FROM priorities WHERE date = '2026-03-08'",
                                         [](const Statement& r) { return r.int64(0); });
    if (!check || *check != std::vector<std::string>{"ok"}) return 3;
    return lost && *lost == std::vector<std::int64_t>{0} ? 0 : 4;
  }), 0);
  // The same amount of data fits once the space is released, so the earlier refusal did not leave
  // the database unusable.
  EXPECT_EQ(driver("save_priorities", rows_of("2026-03-08", "later", 10000, 10)), "ok null\n");
}

}  // namespace
}  // namespace quelmora::testing
