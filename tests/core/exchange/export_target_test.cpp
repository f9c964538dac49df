// Where the two exports write: the earlier file survives a failed export byte for byte,
// the open database is never a target, and links and permissions of a replaced file
// stay as the user set them.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "export_fixture.h"
#include "exchange_test_support.h"
#include "platform/local_time.h"
#include "store/database.h"
#include "support/test_store.h"

namespace quelmora::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDatabaseTarget = "파일 저장 실패: This is the planner's own database file";

// Files this process writes may not grow past `bytes` until the guard goes; a write
// beyond fails with EFBIG instead of the signal that would end the test.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    previous_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit previous_{};
  sighandler_t previous_handler_ = nullptr;
};

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ExportTargetTest : public StoreTest, public ::testing::WithParamInterface<const char*> {
 protected:
  ExportTargetTest() {
    fs::create_directories(out_dir_);
    sql(kExportFixtureSql);
  }
  std::string command() const { return GetParam(); }
  Reply export_to(const fs::path& path) { return invoke(command(), path_args(path)); }

  fs::path out_dir_ = dir_.path() / "backups";
  fs::path out_ = out_dir_ / "export";
  ScopedNanoClock clock_{[] { return std::int64_t{1'709'782'496'789'000'000}; }};
  ScopedUtcOffset offset_{[](std::int64_t) { return 9 * 3600; }};
};

TEST_P(ExportTargetTest, AFailedWriteLeavesTheEarlierFileByteForByte) {
  ASSERT_EQ(export_to(out_).text, "null");
  const std::string earlier = read_bytes(out_);
  sql("INSERT INTO priorities (id, date, sort_order, text, done) VALUES ('late', '2024-03-09', 0, 'after', 0)");
  {
    FileSizeLimit limit(64);
    EXPECT_EQ(err(command(), path_args(out_)), "파일 저장 실패: File too large (os error 27)");
  }
  EXPECT_EQ(read_bytes(out_), earlier);
  EXPECT_EQ(names_in(out_dir_), std::vector<std::string>{"export"});
}

TEST_P(ExportTargetTest, TheOpenDatabaseAndItsCompanionsAreNeverATarget) {
  const fs::path db = data_dir_ / "quelmora.db";
  ASSERT_TRUE(fs::exists(data_dir_ / "quelmora.db-wal"));
  ASSERT_TRUE(fs::exists(data_dir_ / "quelmora.db-shm"));
  fs::create_symlink(db, out_dir_ / "link-to-db");
  fs::create_hard_link(db, out_dir_ / "hard-link-to-db");
  const fs::path targets[] = {
      db, data_dir_ / "quelmora.db-wal", data_dir_ / "quelmora.db-shm", data_dir_ / "." / "quelmora.db",
      out_dir_ / "link-to-db", out_dir_ / "hard-link-to-db",
  };
  for (const auto& target : targets) EXPECT_EQ(err(command(), path_args(target)), kDatabaseTarget) << target;

  EXPECT_TRUE(fs::is_symlink(out_dir_ / "link-to-db"));
  EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM priorities"), "4");
  EXPECT_EQ(names_in(data_dir_), (std::vector<std::string>{"attachments", "quelmora.db", "quelmora.db-shm",
                                                           "quelmora.db-wal"}));
}

// The lock of the one-copy guard: replaced, a second start would find it free. A file
// of the data folder that is absent at this moment is refused by its name all the same.
TEST_P(ExportTargetTest, TheLockAndTheDatabaseFilesYetToComeAreNeverATarget) {
  const fs::path lock = data_dir_ / "quelmora.lock";
  write_bytes(lock, "");
  fs::create_symlink(lock, out_dir_ / "link-to-lock");
  constexpr const char* kLockTarget = "파일 저장 실패: This is the planner's own lock file";
  EXPECT_EQ(err(command(), path_args(lock)), kLockTarget);
  EXPECT_EQ(err(command(), path_args(out_dir_ / "link-to-lock")), kLockTarget);
  EXPECT_EQ(err(command(), path_args(data_dir_ / "attachments" / ".." / "quelmora.lock")), kLockTarget);
  EXPECT_EQ(read_bytes(lock), "");

  fs::remove(lock);
  EXPECT_EQ(err(command(), path_args(lock)), kLockTarget);
  EXPECT_EQ(err(command(), path_args(data_dir_ / "quelmora.db-journal")), kDatabaseTarget);
  EXPECT_EQ(names_in(data_dir_), (std::vector<std::string>{"attachments", "quelmora.db", "quelmora.db-shm",
                                                           "quelmora.db-wal"}));

}

// Nothing inside the data folder is a target: an export there could replace an attached
// file, however the path is spelled. The nearest folder that exists decides.
TEST_P(ExportTargetTest, NoPathInsideTheDataFolderIsATarget) {
  const fs::path attachments = data_dir_ / "attachments";
  const fs::path attachment = attachments / "1700000000000_report.pdf";
  write_bytes(attachment, "the attached file");
  fs::create_symlink(attachments, out_dir_ / "link-to-attachments");
  fs::create_symlink(attachment, out_dir_ / "link-to-attachment");
  fs::create_symlink(data_dir_, dir_.path() / "link-to-data");
  const fs::path targets[] = {
      data_dir_ / "backup.json",
      data_dir_ / "quelmora.lock.txt",
      attachment,
      attachments / "1700000000000_new.csv",
      attachments / "no-such-folder" / "backup.json",
      out_dir_ / "link-to-attachments" / "1700000000000_report.pdf",
      out_dir_ / "link-to-attachments" / "backup.json",
      out_dir_ / "link-to-attachment",
      data_dir_ / ".." / "data" / "backup.json",
      out_dir_ / ".." / "data" / "attachments" / "1700000000000_report.pdf",
      dir_.path() / "link-to-data" / "attachments" / "backup.json",
      dir_.path() / "link-to-data" / "." / "backup.json",
  };
  constexpr const char* kInside = "파일 저장 실패: This is inside the planner's own data folder";
  for (const auto& target : targets) EXPECT_EQ(err(command(), path_args(target)), kInside) << target;

  EXPECT_EQ(read_bytes(attachment), "the attached file");
  EXPECT_EQ(names_in(attachments), std::vector<std::string>{"1700000000000_report.pdf"});
  EXPECT_EQ(names_in(data_dir_), (std::vector<std::string>{"attachments", "quelmora.db", "quelmora.db-shm",
                                                           "quelmora.db-wal"}));

  // Beside the data folder, even under a name that begins like it, an export is written.
  EXPECT_EQ(export_to(dir_.path() / "data.json").text, "null");
  EXPECT_EQ(export_to(dir_.path() / "data-backup").text, "null");
  EXPECT_TRUE(fs::is_regular_file(dir_.path() / "data.json"));
}

TEST_P(ExportTargetTest, ALinkStaysALinkAndItsFileGetsTheExport) {
  ASSERT_EQ(export_to(out_).text, "null");
  const fs::path real = out_dir_ / "real";
  write_bytes(real, "an older backup");
  fs::create_symlink("real", out_dir_ / "link");
  EXPECT_EQ(export_to(out_dir_ / "link").text, "null");
  EXPECT_TRUE(fs::is_symlink(out_dir_ / "link"));
  EXPECT_EQ(read_bytes(real), read_bytes(out_));
}

TEST_P(ExportTargetTest, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
  write_bytes(out_, "older");
  fs::permissions(out_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(export_to(out_).text, "null");
  EXPECT_EQ(fs::status(out_).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const mode_t umask_now = ::umask(022);
  ::umask(umask_now);
  EXPECT_EQ(export_to(out_dir_ / "new").text, "null");
  struct stat info {};
  ASSERT_EQ(::stat((out_dir_ / "new").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~umask_now);
  EXPECT_EQ(names_in(out_dir_), (std::vector<std::string>{"export", "new"}));
}

INSTANTIATE_TEST_SUITE_P(BothExports, ExportTargetTest, ::testing::Values("export_json", "export_csv"));

}  // namespace
}  // namespace quelmora::testing
