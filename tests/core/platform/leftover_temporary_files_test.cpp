// The temporary files of a copy or an export killed part way are removed at start: only
// names of exactly their form, only regular files, in the data folder and its
// attachments folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "store/data_files.h"
#include "support/temp_dir.h"

namespace quelmora::testing {
namespace {

namespace fs = std::filesystem;

// Sorts the names because `directory_iterator` returns them in no fixed order and the tests
// compare whole lists. It does not descend, so each folder needs its own call, and a folder that
// does not exist throws.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The stream is a temporary that closes at the end of the statement, so the file is complete on
// return. Its folder must exist already, since a stream creates files but no folders.
void make_file(const fs::path& path) { std::ofstream(path) << "content"; }

TEST(TemporaryNames, OnlyTheExactFormIsTheProgramsOwn) {
  struct Case {
    const char* name;
    bool own;
  };
  // The accepted form is `.quelmora-`, sixteen lower-case hexadecimal digits, then `.tmp`, with
  // nothing before or after. Among the near misses, `g` is no hexadecimal digit, and `.bak` or a
  // number in front breaks the match at one end.
  const Case cases[] = {
      {".quelmora-0123456789abcdef.tmp", true},
      {".quelmora-ffffffffffffffff.tmp", true},
      {".quelmora-0000000000000000.tmp", true},
      {".quelmora-0123456789ABCDEF.tmp", false},   // upper case is not what the program writes
      {".quelmora-0123456789abcde.tmp", false},    // fifteen digits
      {".quelmora-0123456789abcdef0.tmp", false},  // seventeen
      {".quelmora-0123456789abcdeg.tmp", false},
      {"quelmora-0123456789abcdef.tmp", false},
      {".quelmora-0123456789abcdef.tmp.bak", false},
      {".quelmora-0123456789abcdef.TMP", false},
      {".quelmora-.tmp", false},
      {"1700000000000_.quelmora-0123456789abcdef.tmp", false},
      {".quelmora-0123456789abcdef", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_replacement_temporary_name(c.name), c.own) << '"' << c.name << '"';
}

TEST(LeftoverTemporaryFiles, StartUpRemovesOnlyTheProgramsOwnTemporaryFiles) {
  TempDir dir;
  const fs::path data = dir.path() / "data";
  const fs::path attachments = data / "attachments";
  fs::create_directories(attachments / "folder");
  const fs::path elsewhere = dir.path() / "elsewhere";
  fs::create_directories(elsewhere);

  for (const char* name : {".quelmora-0123456789abcdef.tmp", ".quelmora-fedcba9876543210.tmp",
                           "1700000000000_report.pdf", "1700000000000_.quelmora-0123456789abcdef.tmp",
                           ".quelmora-0123456789ABCDEF.tmp", "notes.tmp"}) {
    make_file(attachments / name);
  }
  // The right form, but one folder too deep: the clean-up does not go below `attachments`, so this
  // file stays.
  make_file(attachments / "folder" / ".quelmora-1111111111111111.tmp");
  make_file(data / ".quelmora-2222222222222222.tmp");
  make_file(data / "quelmora.lock");
  make_file(elsewhere / ".quelmora-3333333333333333.tmp");
  // A folder and a link under the program's own form are not its files; the link's
  // target stays too.
  fs::create_directories(attachments / ".quelmora-4444444444444444.tmp");
  // The target is a regular file, so a check that followed links would take this link for one and
  // remove it. The type of the entry itself has to decide.
  fs::create_symlink(elsewhere / ".quelmora-3333333333333333.tmp", attachments / ".quelmora-5555555555555555.tmp");

  remove_unfinished_writes(data);

  // Nine entries went in and seven remain; only the two regular files of the exact form are gone.
  EXPECT_EQ(names_in(attachments),
            (std::vector<std::string>{".quelmora-0123456789ABCDEF.tmp", ".quelmora-4444444444444444.tmp",
                                      ".quelmora-5555555555555555.tmp", "1700000000000_.quelmora-0123456789abcdef.tmp",
                                      "1700000000000_report.pdf", "folder", "notes.tmp"}));
  EXPECT_EQ(names_in(attachments / "folder"), std::vector<std::string>{".quelmora-1111111111111111.tmp"});
  EXPECT_EQ(names_in(data), (std::vector<std::string>{"attachments", "quelmora.lock"}));
  EXPECT_EQ(names_in(elsewhere), std::vector<std::string>{".quelmora-3333333333333333.tmp"});
}

TEST(LeftoverTemporaryFiles, AMissingFolderIsNoError) {
  TempDir dir;
  // A missing folder gives 0 and throws nothing. The start-up call must not create the folder on
  // its way either, which the last check confirms.
  EXPECT_EQ(remove_leftover_temporary_files(dir.path() / "none"), 0);
  remove_unfinished_writes(dir.path() / "none");
  EXPECT_FALSE(fs::exists(dir.path() / "none"));
}

}  // namespace
}  // namespace quelmora::testing
