// The data folder, or its attachments folder alone, mounted a second time elsewhere is
// still the planner's own: an export through the other mount is refused like one through
// the folder's own path. The mount lives in a private mount namespace of the driver's
// process alone.

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>

#include "exchange_test_support.h"
#include "support/invoke_driver.h"
#include "support/temp_dir.h"

namespace quelmora::testing {
namespace {

namespace fs = std::filesystem;

struct MountCase {
  const char* name;
  const char* mounted;      // inside the data folder: "" for the folder itself
  const char* attached_at;  // where the attached file shows through the mount
};

// The attachments folder alone: walking up from its mount never passes the data folder,
// yet an export there would replace an attached file.
const MountCase kMountCases[] = {
    {"DataFolder", "", "attachments/1700000000000_a.txt"},
    {"AttachmentsFolder", "attachments", "1700000000000_a.txt"},
};

class ExportBindMount : public ::testing::TestWithParam<MountCase> {};

TEST_P(ExportBindMount, AnExportThroughASecondMountIsRefused) {
  const MountCase& c = GetParam();
  TempDir dir;
  const fs::path data = dir.path() / "data";
  const fs::path elsewhere = dir.path() / "elsewhere";
  fs::create_directories(elsewhere);
  ASSERT_EQ(run_driver(data, "get_dates_with_data").out, "ok []\n");
  write_bytes(data / "attachments" / "1700000000000_a.txt", "the attached file");

  // Built before the fork: the child may not allocate.
  const std::string mounted_text = (data / c.mounted).string();
  const std::string elsewhere_text = elsewhere.string();
  const ChildSetup bind = [&] {
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(mounted_text.c_str(), elsewhere_text.c_str(), nullptr, MS_BIND, nullptr) == 0;
  };
  if (run_program({"/bin/true"}, bind).exit_code != 0) {
    GTEST_SKIP() << "a private mount namespace cannot be made here (needs root)";
  }

  for (const char* command : {"export_csv", "export_json"}) {
    for (const fs::path& target : {elsewhere / c.attached_at, elsewhere / "backup"}) {
      EXPECT_EQ(run_driver(data, command, path_args(target), bind).out,
                "err 파일 저장 실패: This is inside the planner's own data folder\n")
          << command << " " << target;
    }
  }
  EXPECT_EQ(read_bytes(data / "attachments" / "1700000000000_a.txt"), "the attached file");
  EXPECT_FALSE(fs::exists(data / c.mounted / "backup"));
}

INSTANTIATE_TEST_SUITE_P(Mounts, ExportBindMount, ::testing::ValuesIn(kMountCases),
                         [](const ::testing::TestParamInfo<MountCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quelmora::testing
