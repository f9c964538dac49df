/*
 * Tests that a BenchFolder is a new, empty directory under the temporary directory and that it
 * disappears with its owner. The removal cases share one shape: each copies the path out through a
 * reference, lets the folder's lifetime end, and leaves the check to the caller.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "bench_folder.h"

namespace quelmora {
namespace {

namespace fs = std::filesystem;

// What the benchmarks write: a database, an empty attachments folder, an export.
void fill(const fs::path& dir) {
  fs::create_directories(dir / "attachments" / "2026");
  std::ofstream(dir / "quelmora.db") << std::string(4096, 'x');
  std::ofstream(dir / "attachments" / "2026" / "첨부.png") << "png";
}

TEST(BenchFolder, IsAFreshFolderOfItsOwnUnderTheTemporaryDirectory) {
  const bench::BenchFolder first("quelmora-bench-test-");
  const bench::BenchFolder second("quelmora-bench-test-");
  for (const auto* folder : {&first, &second}) {
    EXPECT_TRUE(fs::is_directory(folder->path()));
    EXPECT_TRUE(fs::is_empty(folder->path()));
    EXPECT_EQ(folder->path().parent_path(), fs::temp_directory_path());
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(folder->path().filename().string().rfind("quelmora-bench-test-", 0), 0u) << folder->path();
  }
  EXPECT_NE(first.path(), second.path());
}

TEST(BenchFolder, GoesWithAllItHoldsWhenItsOwnerGoes) {
  const struct {
    const char* how;
    void (*run)(fs::path& seen);
  } cases[] = {
      {"at the end of a scope",
       [](fs::path& seen) {
         const bench::BenchFolder folder;
         seen = folder.path();
         fill(seen);
       }},
      {"while an exception unwinds",
       [](fs::path& seen) {
         try {
           const bench::BenchFolder folder;
           seen = folder.path();
           fill(seen);
           throw std::runtime_error("the run failed");
         } catch (const std::runtime_error&) {
         }
       }},
      {"after someone else removed it",
       [](fs::path& seen) {
         const bench::BenchFolder folder;
         // The destructor then finds nothing to remove and must not throw, as that would end the
         // program.
         seen = folder.path();
         fs::remove_all(seen);
       }},
  };
  for (const auto& c : cases) {
    fs::path seen;
    c.run(seen);
    // An empty path does not exist either, so without this a case that never set it would pass.
    ASSERT_FALSE(seen.empty()) << c.how;
    EXPECT_FALSE(fs::exists(seen)) << c.how << ": " << seen;
  }
}

}  // namespace
}  // namespace quelmora
