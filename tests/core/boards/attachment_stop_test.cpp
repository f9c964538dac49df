// A stop request ends a running attachment copy: the command fails and the attachments
// folder holds neither the stored name nor a temporary file.

#include <filesystem>
#include <fstream>
#include <string>

#include "boards/board_test.h"
#include "platform/stop_request.h"

namespace quelmora::testing {
namespace {

namespace fs = std::filesystem;

class AttachmentStopTest : public BoardTest {
 protected:
  AttachmentStopTest() {
    clock_running_ = false;
    std::ofstream(source_, std::ios::binary) << std::string(3 * 1024 * 1024, 'x');
  }
  ~AttachmentStopTest() override { clear_stop_request(); }

  std::vector<std::string> attachments() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data_dir_ / "attachments")) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fs::path source_ = dir_.path() / "large.bin";
};

TEST_F(AttachmentStopTest, AStopRequestLeavesNoFileBehind) {
  request_stop();
  EXPECT_EQ(err("attach_file", Json{{"sourcePath", source_.string()}}.dump()),
            "프로그램을 종료하는 중이라 작업을 중단했습니다");
  EXPECT_EQ(attachments(), std::vector<std::string>{});

  clear_stop_request();
  EXPECT_EQ(ok("attach_file", Json{{"sourcePath", source_.string()}}.dump()), R"("1700000000000_large.bin")");
  EXPECT_EQ(attachments(), std::vector<std::string>{"1700000000000_large.bin"});
}

}  // namespace
}  // namespace quelmora::testing
