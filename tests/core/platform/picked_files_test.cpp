// Every command that reads or writes a path the user picked answers at once for a path
// that is no regular file: a pipe with nobody at the other end, a socket, a device, a
// folder. None of them may wait, read without end, or write into it.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "support/special_files.h"
#include "support/test_store.h"

namespace quelmora::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNotRegular = "Not a regular file";
constexpr const char* kIsADirectory = "Is a directory (os error 21)";

class PickedFilesTest : public StoreTest {
 protected:
  PickedFilesTest() {
    fs::create_directories(picked_);
    sql("INSERT INTO priorities (id, date, sort_order, text, done) VALUES ('p', '2024-03-07', 0, '기획서', 0)");
  }

  Reply run(const SpecialFile& file, const std::string& command, const std::string& args) {
    return answer_without_waiting([&] { return invoke(command, args); }, file);
  }

  fs::path picked_ = dir_.path() / "picked";
};

TEST_F(PickedFilesTest, EveryKindThatIsNoRegularFileIsAnsweredAtOnce) {
  for (const SpecialFile& file : special_files(picked_)) {
    const std::string reason = file.kind == "folder" ? kIsADirectory : kNotRegular;
    const std::string path = file.path.string();
    SCOPED_TRACE(file.kind);

    const Reply imported = run(file, "import_ics", Json{{"path", path}, {"date", "2024-03-07"}}.dump());
    EXPECT_FALSE(imported.ok);
    EXPECT_EQ(imported.text, "파일을 읽을 수 없습니다: " + reason);

    const Reply attached = run(file, "attach_file", Json{{"sourcePath", path}}.dump());
    EXPECT_FALSE(attached.ok);
    EXPECT_EQ(attached.text, reason);
    EXPECT_TRUE(fs::is_empty(data_dir_ / "attachments"));

    for (const char* command : {"export_json", "export_csv"}) {
      const Reply exported = run(file, command, Json{{"path", path}}.dump());
      EXPECT_FALSE(exported.ok) << command;
      EXPECT_EQ(exported.text, "파일 저장 실패: " + reason) << command;
    }
    // The export neither replaced the special file nor left anything beside it.
    struct stat info {};
    ASSERT_EQ(::lstat(file.path.c_str(), &info), 0);
    EXPECT_FALSE(S_ISREG(info.st_mode));
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(picked_)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"folder", "pipe", "socket"}));
}

TEST_F(PickedFilesTest, ACalendarLargerThan16MiBIsRefusedUnread) {
  constexpr std::uintmax_t kLimit = 16 * 1024 * 1024;
  const fs::path calendar = picked_ / "huge.ics";
  { std::ofstream touch(calendar); }
  // Sparse: the size is there without the blocks.
  fs::resize_file(calendar, kLimit + 1);
  const std::string args = Json{{"path", calendar.string()}, {"date", "2024-03-07"}}.dump();
  EXPECT_EQ(err("import_ics", args), "파일을 읽을 수 없습니다: File is larger than 16 MiB");

  // At the limit the file is read; NUL bytes are text, so it is one line without events.
  fs::resize_file(calendar, kLimit);
  EXPECT_EQ(ok("import_ics", args), "[]");
}

}  // namespace
}  // namespace quelmora::testing
