// The database file or its WAL companions made immutable or append-only (chattr) under
// the running program: every save fails with a text naming the file, reads go on where
// the files allow it, nothing crashes, and once the flag is gone saving works again.
//
// Setting the flags needs CAP_LINUX_IMMUTABLE (root) and a file system that has them;
// where that is impossible the tests skip and say so.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "store/database.h"
#include "support/file_flags.h"
#include "support/test_store.h"

namespace quelmora::testing {
namespace {

namespace fs = std::filesystem;

struct FlagCase {
  const char* name;
  const char* flag;                    // "i" immutable, "a" append-only
  std::vector<const char*> suffixes;   // of the files flagged: "" for the database itself
  const char* refused_suffix;          // of the file the refusal names
  bool reads_answer;                   // false where a read would write into the -shm mapping
};

const FlagCase kCases[] = {
    {"Database", "i", {""}, "", true},
    {"Wal", "i", {"-wal"}, "-wal", true},
    {"Shm", "i", {"-shm"}, "-shm", false},
    {"AllThree", "i", {"", "-wal", "-shm"}, "-shm", false},
    {"AllThreeAppendOnly", "a", {"", "-wal", "-shm"}, "-shm", false},
};

class UnwritableDataFileTest : public StoreTest, public ::testing::WithParamInterface<FlagCase> {
 protected:
  fs::path database() const { return data_dir_ / "quelmora.db"; }
  std::vector<fs::path> files(const std::vector<const char*>& suffixes) const {
    std::vector<fs::path> paths;
    for (const char* suffix : suffixes) paths.push_back(database().string() + suffix);
    return paths;
  }
  // Empty when the flags can be set here, otherwise why not.
  std::string why_flags_impossible() const {
    const fs::path probe = data_dir_ / "probe";
    { std::FILE* f = std::fopen(probe.c_str(), "w"); if (f) std::fclose(f); }
    FlagsSet flags("i", {probe});
    if (!flags.set()) {
      return "chattr +i failed in " + data_dir_.string() +
             ": it needs CAP_LINUX_IMMUTABLE (root) and a file system with the flag";
    }
    flags.clear();
    fs::remove(probe);
    return "";
  }
};

TEST_P(UnwritableDataFileTest, SavesFailNamingTheFileAndSucceedOnceItCanBeWritten) {
  const FlagCase& c = GetParam();
  if (auto why = why_flags_impossible(); !why.empty()) GTEST_SKIP() << why;
  EXPECT_EQ(ok("save_priorities", kFirstSave), "null");
  // Both companions exist from the first use of the database in WAL mode.
  ASSERT_TRUE(fs::exists(database().string() + "-wal"));
  ASSERT_TRUE(fs::exists(database().string() + "-shm"));
  const std::string refused = kUnwritable + database().string() + c.refused_suffix;
  {
    FlagsSet flags(c.flag, files(c.suffixes));
    ASSERT_TRUE(flags.set());
    EXPECT_EQ(err("save_priorities", kSecondSave), refused);
    EXPECT_EQ(err("save_priorities", kSecondSave), refused) << "a second try";
    if (c.reads_answer) {
      EXPECT_EQ(ok("get_priorities", kDay), kFirstList);
    } else {
      EXPECT_EQ(err("get_priorities", kDay), refused);
    }
  }
  EXPECT_EQ(ok("get_priorities", kDay), kFirstList);
  EXPECT_EQ(ok("save_priorities", kSecondSave), "null");
  EXPECT_EQ(ok("get_priorities", kDay), kSecondList);
  EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
}

TEST_P(UnwritableDataFileTest, ClosingKeepsEverySaveForTheNextStart) {
  const FlagCase& c = GetParam();
  if (auto why = why_flags_impossible(); !why.empty()) GTEST_SKIP() << why;
  EXPECT_EQ(ok("save_priorities", kFirstSave), "null");
  {
    FlagsSet flags(c.flag, files(c.suffixes));
    ASSERT_TRUE(flags.set());
    state_.reset();  // as at the program's end
  }
  auto reopened = open_database(database());
  ASSERT_TRUE(reopened.ok()) << db_error_text(reopened.error());
  state_ = std::make_unique<AppState>(data_dir_, std::move(reopened).value());
  EXPECT_EQ(ok("get_priorities", kDay), kFirstList);
  EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(FlaggedFiles, UnwritableDataFileTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quelmora::testing
