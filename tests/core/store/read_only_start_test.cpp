// A database that cannot be written when the program starts (a file mode, an immutable or
// append-only flag on the database or its -wal) still opens and shows its data; the
// connection says why changes cannot be stored; and once the cause is gone the next save
// is stored, without a restart. SQLite keeps a file it opened read-only that way for the
// connection's life, so this needs a new connection.
//
// Flags need CAP_LINUX_IMMUTABLE (root) and a file system that has them; a file mode
// binds root only through another user, so as root the mode case runs in a child
// process as the user "nobody". Where neither is possible the tests skip and say why.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

constexpr const char* kReadOnlyText = "attempt to write a readonly database";

struct FlagCase {
  const char* name;
  const char* flag;    // "i" immutable, "a" append-only
  const char* suffix;  // of the flagged file: "" for the database itself
};

const FlagCase kFlagCases[] = {
    {"DatabaseImmutable", "i", ""},
    {"DatabaseAppendOnly", "a", ""},
    {"WalImmutable", "i", "-wal"},
};

class ReadOnlyStartTest : public StoreTest {
 protected:
  std::optional<std::string> refusal() {
    auto conn = state_->db.lock();
    EXPECT_TRUE(conn.ok());
    return (**conn).write_refusal();
  }
};

// The texts of the priorities stored in the database at `path`, read by a connection of
// its own.
std::string priorities_in(const fs::path& path) {
  sqlite3* db = nullptr;
  std::string texts = "<unreadable>";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT group_concat(text) FROM priorities", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(stmt, 0);
      texts = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return texts;
}

class ReadOnlyStartFlagTest : public ReadOnlyStartTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ReadOnlyStartFlagTest, TheDataShowsTheCauseIsToldAndSavingWorksOnceTheFlagIsGone) {
  const FlagCase& c = GetParam();
  EXPECT_EQ(ok("save_priorities", kFirstSave), "null");
  state_.reset();
  const fs::path flagged = database().string() + c.suffix;
  // A clean end removes the -wal; one left behind (by a crash, or kept by its own flag)
  // is what the next start finds.
  if (!fs::exists(flagged)) std::fclose(std::fopen(flagged.c_str(), "w"));
  FlagsSet flags(c.flag, {flagged});
  if (!flags.set()) {
    GTEST_SKIP() << "chattr +" << c.flag << " failed in " << data_dir_
                 << ": it needs CAP_LINUX_IMMUTABLE (root) and a file system with the flag";
  }

  restart();
  EXPECT_EQ(ok("get_priorities", kDay), kFirstList) << "the data shows";
  EXPECT_EQ(refusal(), kUnwritable + flagged.string());
  const std::string refused = err("save_priorities", kSecondSave);
  EXPECT_NE(refused.find(kReadOnlyText), std::string::npos) << refused;
  EXPECT_EQ(err("save_priorities", kSecondSave), refused) << "a second try while the flag is set";

  flags.clear();
  EXPECT_EQ(refusal(), std::nullopt);
  EXPECT_EQ(ok("save_priorities", kSecondSave), "null") << "the held save is stored once the flag is gone";
  EXPECT_EQ(ok("get_priorities", kDay), kSecondList);
  EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");

  restart();
  EXPECT_EQ(ok("get_priorities", kDay), kSecondList) << "and it is there at the next start";
}

INSTANTIATE_TEST_SUITE_P(FlaggedAtStart, ReadOnlyStartFlagTest, ::testing::ValuesIn(kFlagCases),
                         [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

// The steps of the mode case; a failed step is the child's exit code.
enum Step : int {
  kPassed = 0,
  kNoOpen = 10,
  kDataNotShown,
  kCauseNotTold,
  kSaveNotRefused,
  kCauseStillTold,
  kSaveNotStored,
  kStoredNotShown,
};

Step read_only_by_mode(const fs::path& data_dir) {
  const fs::path database = data_dir / "quelmora.db";
  ::chmod(database.c_str(), 0400);
  auto conn = open_database(database);
  if (!conn) return kNoOpen;
  AppState state(data_dir, std::move(conn).value());
  const auto call = [&](const char* command, const char* args) {
    auto parsed = parse_arguments(args);
    return *invoke_handler(&state, command, *parsed);
  };
  const auto refusal = [&] { return (**state.db.lock()).write_refusal(); };
  if (call("get_priorities", kDay).text != kFirstList) return kDataNotShown;
  if (refusal() != kUnwritable + database.string()) return kCauseNotTold;
  const Reply refused = call("save_priorities", kSecondSave);
  if (refused.ok || refused.text.find(kReadOnlyText) == std::string::npos) return kSaveNotRefused;
  ::chmod(database.c_str(), 0600);
  if (refusal()) return kCauseStillTold;
  if (!call("save_priorities", kSecondSave).ok) return kSaveNotStored;
  if (call("get_priorities", kDay).text != kSecondList) return kStoredNotShown;
  return kPassed;
}

TEST_F(ReadOnlyStartTest, ADatabaseTheUserMayOnlyReadAtStartIsSavedToOnceItsModeAllowsIt) {
  EXPECT_EQ(ok("save_priorities", kFirstSave), "null");
  state_.reset();
  if (::geteuid() != 0) {
    EXPECT_EQ(read_only_by_mode(data_dir_), kPassed);
    return;
  }
  // Root writes whatever the mode says: the user "nobody" stands in.
  constexpr uid_t kNobody = 65534;
  for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) {
    ASSERT_EQ(::chown(entry.path().c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(::chown(dir_.path().c_str(), kNobody, kNobody), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(99);
    ::_exit(read_only_by_mode(data_dir_));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 99) GTEST_SKIP() << "cannot become the user nobody here";
  EXPECT_EQ(WEXITSTATUS(status), kPassed) << "failed at step " << WEXITSTATUS(status) << " (see Step)";
}

// The reopen takes the file that was opened, and only that: a file that has gone from the
// path must not come back as an empty database holding the held saves, and a file put in
// its place is not the one the saves were made on. The connection is read-only here by
// its URI, which needs no flags and no other user: its reopen would be due at once.
TEST_F(ReadOnlyStartTest, TheReopenGoesAheadOnlyOnTheFileThatWasOpened) {
  struct Case {
    const char* name;
    bool replaced;  // a copy of the file put at the path after it was moved away
  };
  const Case cases[] = {{"moved away", false}, {"replaced by a copy", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path moved = data_dir_ / (std::string("moved-") + (c.replaced ? "r" : "m") + ".db");
    restart();
    EXPECT_EQ(ok("save_priorities", kFirstSave), "null");
    state_.reset();
    auto conn = open_database("file:" + database().string() + "?mode=ro");
    ASSERT_TRUE(conn.ok()) << db_error_text(conn.error());
    state_ = std::make_unique<AppState>(data_dir_, std::move(conn).value());
    fs::rename(database(), moved);
    if (c.replaced) fs::copy_file(moved, database());

    EXPECT_FALSE(invoke("save_priorities", kSecondSave).ok);
    EXPECT_EQ(fs::exists(database()), c.replaced) << "what is at the path";
    state_.reset();
    EXPECT_EQ(priorities_in(moved), "기획");
    if (c.replaced) {
      EXPECT_EQ(priorities_in(database()), "기획");
    }
    fs::remove(database());
    fs::rename(moved, database());
  }
}

}  // namespace
}  // namespace quelmora::testing
