// A database whose pages are damaged fails the load that reads them. When the user puts a
// good file back, copied over the damaged one or renamed into place, the next load (the
// page's "다시 시도") reads the file as it is now: the connection that found the damage
// keeps the pages it read and the file it opened, so a new one takes its place.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "store/database.h"
#include "support/file_flags.h"
#include "support/test_store.h"

namespace quelmora::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMalformed = "database disk image is malformed";

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes into the file in place, as a copy over it does (the same inode).
void write_in_place(const fs::path& path, const std::string& bytes, std::streamoff at = 0, bool truncate = true) {
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out | (truncate ? std::ios::trunc : std::ios::openmode{}));
  out.seekp(at);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class DamagedFileTest : public StoreTest {
 protected:
  // The day's priorities stored and in the file itself; then the priorities table's root
  // page overwritten with zeros, and the program started on the damaged file. Answers
  // the good file's bytes.
  std::string damaged() {
    EXPECT_EQ(ok("save_priorities", kFirstSave), "null");
    const long page = std::stol(scalar("SELECT rootpage FROM sqlite_master WHERE name = 'priorities'"));
    const long page_size = std::stol(scalar("PRAGMA page_size"));
    state_.reset();
    std::string good = read_all(database());
    write_in_place(database(), std::string(static_cast<std::size_t>(page_size), '\0'), (page - 1) * page_size, false);
    restart();
    const std::string failed = err("get_priorities", kDay);
    EXPECT_NE(failed.find(kMalformed), std::string::npos) << failed;
    return good;
  }
};

TEST_F(DamagedFileTest, AfterAFailedLoadTheNextLoadReadsTheGoodFilePutBackAndStoresIntoIt) {
  struct Case {
    const char* name;
    void (*put_back)(const fs::path& database, const std::string& good);
  };
  const Case cases[] = {
      {"copied over the damaged file",
       [](const fs::path& database, const std::string& good) { write_in_place(database, good); }},
      {"renamed into place",
       [](const fs::path& database, const std::string& good) {
         const fs::path beside = database.string() + ".good";
         std::ofstream(beside, std::ios::binary) << good;
         fs::rename(beside, database);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string good = damaged();
    EXPECT_EQ(err("get_priorities", kDay).find(kMalformed) != std::string::npos, true) << "until the file is put back";
    c.put_back(database(), good);
    EXPECT_EQ(ok("get_priorities", kDay), kFirstList);
    EXPECT_EQ(ok("save_priorities", kSecondSave), "null");
    restart();
    EXPECT_EQ(ok("get_priorities", kDay), kSecondList) << "the save went into the file at the path";
    EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
    sql("DELETE FROM priorities; DELETE FROM day_index;");
  }
}

// Nothing is opened where nothing is: the damaged file moved away leaves the connection as
// it was, and no empty database appears at the path.
TEST_F(DamagedFileTest, AfterAFailedLoadWithTheFileMovedAwayNothingIsCreatedAtThePath) {
  (void)damaged();
  fs::rename(database(), data_dir_ / "damaged.db");
  const std::string failed = err("get_priorities", kDay);
  EXPECT_NE(failed.find(kMalformed), std::string::npos) << failed;
  EXPECT_FALSE(fs::exists(database()));
}

}  // namespace
}  // namespace quelmora::testing
