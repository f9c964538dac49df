// Start-up: the data folder beside the executable, the one-time copy of an older
// database, the shared state and the tray, and the messages start-up stops with.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <cstdlib>

#include "shell/startup/setup.h"
#include "shell/tray/tray.h"
#include "store/database.h"
#include "support.h"
#include "support/file_modes.h"

namespace quelmora::shell {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using quelmora::testing::mode_of;

// A database file with one priority on 2026-03-07 whose text tells where it came from.
void make_database(const fs::path& path, const std::string& text) {
  // The folder may be missing: Layout creates only the executable's own folder.
  fs::create_directories(path.parent_path());
  auto conn = open_database(path);
  ASSERT_TRUE(conn) << db_error_text(conn.error());
  // The text goes into the statement as it is, so it must not hold a single quote.
  const auto status = conn->execute(
      "INSERT INTO priorities (id, date, text, done, sort_order) VALUES ('p1', '2026-03-07', '" + text + "', 0, 0)");
  ASSERT_TRUE(status) << db_error_text(status.error());
  // Moves the row from the write-ahead log into the database file and cuts the log to nothing. The
  // test of the older WAL counts on this: what it writes afterwards is then the only thing in the
  // log.
  ASSERT_TRUE(conn->execute("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// Asks through the command handler, as the page's requests do. A failed command and an empty day
// come back as marker texts, so a comparison fails with a readable value instead of an exception
// from rows[0].
std::string first_priority_text(AppState& state) {
  const auto reply = invoke_handler(&state, "get_priorities", Json{{"date", "2026-03-07"}});
  if (!reply || !reply->ok) return "<error>";
  const Json rows = Json::parse(reply->text);
  return rows.empty() ? "<none>" : rows[0]["text"].get<std::string>();
}

// The folders start-up works with, under one temporary root.
struct Layout {
  // Only bin is created. The data folder and the per-user folder stay absent until start-up or a
  // test makes them, because several tests check which of them appear.
  explicit Layout(const fs::path& r) : root(r) { fs::create_directories(exe_dir()); }
  fs::path exe_dir() const { return root / "bin"; }
  fs::path data_dir() const { return exe_dir() / "data"; }
  fs::path app_data() const { return root / "xdg" / "com.quelmora.app"; }
  SetupPaths paths() const { return SetupPaths{exe_dir() / "quelmora", app_data()}; }

  fs::path root;
};

// The temporary folder sits in a base class because bases are built in the order they are listed
// and before any member. With TempRoot ahead of Layout, dir exists when SetupTest passes
// dir.path() on; as a member of SetupTest it would be read before it was built.
struct TempRoot {
  TempDir dir;
};

class SetupTest : public ::testing::Test, protected TempRoot, protected Layout {
 protected:
  SetupTest() : Layout(dir.path()) {}
};

TEST_F(SetupTest, FirstStartCreatesDataAttachmentsAndDatabase) {
  auto state = prepare_app_state(paths());
  ASSERT_TRUE(state) << state.error();
  EXPECT_EQ((*state)->data_dir, data_dir());
  EXPECT_TRUE(fs::is_directory(data_dir()));
  EXPECT_TRUE(fs::is_directory(data_dir() / "attachments"));
  EXPECT_TRUE(fs::is_regular_file(data_dir() / "quelmora.db"));
  EXPECT_EQ(first_priority_text(**state), "<none>");
  EXPECT_FALSE(fs::exists(app_data())) << "the per-user folder is only looked up, never created";
}

TEST_F(SetupTest, ExistingFoldersAreLeftAsTheyAre) {
  testing::write_file(data_dir() / "attachments" / "1700000000000_note.txt", "kept");
  make_database(data_dir() / "quelmora.db", "mine");

  auto state = prepare_app_state(paths());
  ASSERT_TRUE(state) << state.error();
  EXPECT_EQ(testing::read_file(data_dir() / "attachments" / "1700000000000_note.txt"), "kept");
  EXPECT_EQ(first_priority_text(**state), "mine");
}

TEST_F(SetupTest, OlderDatabaseIsCopiedOnceWhenDataHasNone) {
  // The older database is the only one here, so the text "older" can reach the new state only
  // through the copy.
  make_database(app_data() / "quelmora.db", "older");

  auto state = prepare_app_state(paths());
  ASSERT_TRUE(state) << state.error();
  EXPECT_EQ(first_priority_text(**state), "older");
  EXPECT_TRUE(fs::exists(app_data() / "quelmora.db")) << "copied, not moved";
  // Lets go of the first state before the second start, as a program that has ended would.
  state.value().reset();

  // Later starts never copy again, even when the older file changes.
  fs::remove(app_data() / "quelmora.db");
  // The older file was removed first, so this makes a new database instead of adding a second p1
  // to the old one. If the second start copied again, the text would be "changed later".
  make_database(app_data() / "quelmora.db", "changed later");
  auto again = prepare_app_state(paths());
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(first_priority_text(**again), "older");
}

TEST_F(SetupTest, TheCopyHoldsChangesStillInTheOlderWal) {
  make_database(app_data() / "quelmora.db", "checkpointed");
  // The older program is still running (or ended without a checkpoint): its last change
  // lives only in quelmora.db-wal.
  auto older = open_database(app_data() / "quelmora.db");
  // This connection has to stay open until the end of the test: when the last connection closes,
  // SQLite moves the log into the database and deletes it. With it open, a copy of quelmora.db
  // alone would read "checkpointed".
  ASSERT_TRUE(older) << db_error_text(older.error());
  ASSERT_TRUE(older->execute("UPDATE priorities SET text = 'only in the wal'"));
  // Makes sure of the premise: with an empty log the test would prove nothing.
  ASSERT_GT(fs::file_size(app_data() / "quelmora.db-wal"), 0u);

  auto state = prepare_app_state(paths());
  ASSERT_TRUE(state) << state.error();
  EXPECT_EQ(first_priority_text(**state), "only in the wal");
  EXPECT_GT(fs::file_size(app_data() / "quelmora.db-wal"), 0u) << "the older files are left as they are";
}

// Every case in which the copy is skipped or fails still starts with a usable database.
TEST(SetupCopyTest, SkipCases) {
  // One starting situation: arrange fills the folders, app_data_known says whether start-up is
  // told the per-user folder, and expected_text is what first_priority_text must give afterwards.
  struct Case {
    const char* name;
    std::function<void(const Layout&)> arrange;
    bool app_data_known;
    std::string expected_text;
  };
  // A failed copy is no reason to stop: a folder in the file's place and 8192 bytes of x, which
  // lack SQLite's header, both lead to a new empty database.
  const std::vector<Case> cases = {
      {"both present: data's own file wins",
       [](const Layout& l) {
         make_database(l.app_data() / "quelmora.db", "older");
         make_database(l.data_dir() / "quelmora.db", "current");
       },
       true, "current"},
      {"neither present: a new database", [](const Layout&) {}, true, "<none>"},
      {"no folder for the identifier", [](const Layout& l) { fs::create_directories(l.app_data().parent_path()); },
       true, "<none>"},
      {"per-user folder unknown", [](const Layout& l) { make_database(l.app_data() / "quelmora.db", "older"); },
       false, "<none>"},
      {"copy fails (source is a folder)",
       [](const Layout& l) { fs::create_directories(l.app_data() / "quelmora.db"); }, true, "<none>"},
      {"copy fails (source is no database)",
       [](const Layout& l) { testing::write_file(l.app_data() / "quelmora.db", std::string(8192, 'x')); }, true,
       "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir root;
    const Layout layout(root.path());
    c.arrange(layout);
    // Taken after arrange and before the start, so a difference later can only come from start-up.
    const bool had_app_data = fs::exists(layout.app_data());
    SetupPaths p = layout.paths();
    if (!c.app_data_known) p.app_data_dir.reset();

    auto state = prepare_app_state(p);
    ASSERT_TRUE(state) << state.error();
    EXPECT_EQ(first_priority_text(**state), c.expected_text);
    EXPECT_EQ(fs::exists(layout.app_data()), had_app_data) << "nothing is created in the per-user folder";
    // The prefix also lets through the -wal and -shm files that SQLite keeps beside an open
    // database.
    for (const auto& entry : fs::directory_iterator(layout.data_dir())) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "attachments" || name.starts_with("quelmora.db")) << name;
      EXPECT_EQ(name.find("copying"), std::string::npos) << "no half copy is left: " << name;
    }
  }
}

// Each obstacle is cleared before the next is set, so start-up gets one step further each time:
// the data folder, then attachments, then the database. For the system's failures only the fixed
// start of the message is compared, as the rest depends on the cause.
TEST_F(SetupTest, FailuresAnswerTheirStartUpMessages) {
  // "data" is a file: the folder cannot be created.
  testing::write_file(exe_dir() / "data", "in the way");
  auto no_data = prepare_app_state(paths());
  ASSERT_FALSE(no_data);
  EXPECT_THAT(no_data.error(), StartsWith("failed to create data dir: "));
  EXPECT_THAT(no_data.error(), HasSubstr("(os error "));
  fs::remove(exe_dir() / "data");

  testing::write_file(data_dir() / "attachments", "in the way");
  auto no_attachments = prepare_app_state(paths());
  ASSERT_FALSE(no_attachments);
  EXPECT_THAT(no_attachments.error(), StartsWith("failed to create attachments dir: "));
  fs::remove(data_dir() / "attachments");

  // A folder with the database's name cannot be opened as a database file. It can stay, since the
  // last two cases use paths of their own.
  fs::create_directories(data_dir() / "quelmora.db");
  auto no_database = prepare_app_state(paths());
  ASSERT_FALSE(no_database);
  EXPECT_THAT(no_database.error(), StartsWith("failed to initialize database: "));

  // The executable's path is itself an error here, and its text must come through unchanged behind
  // the prefix.
  auto no_exe = prepare_app_state(SetupPaths{Err{std::string("No such file or directory (os error 2)")}, {}});
  ASSERT_FALSE(no_exe);
  EXPECT_EQ(no_exe.error(), "failed to get exe path: No such file or directory (os error 2)");

  // A bare file name has an empty parent path, so there is no folder to put the data beside.
  auto no_dir = prepare_app_state(SetupPaths{fs::path("quelmora"), {}});
  ASSERT_FALSE(no_dir);
  EXPECT_EQ(no_dir.error(), "failed to get exe dir");
}

// A copy killed part way leaves its temporary file; the next start removes it and
// nothing else.
TEST_F(SetupTest, StartRemovesTheTemporaryFilesOfKilledCopies) {
  // The two files that must go have names that begin with .quelmora-. The next one carries the
  // same text behind an attachment's number and underscore, and mine.tmp shares only the ending,
  // so a search for either part alone would delete a user's file.
  testing::write_file(data_dir() / "attachments" / ".quelmora-00000000deadbeef.tmp", "half a copy");
  testing::write_file(data_dir() / "attachments" / "1700000000000_.quelmora-00000000deadbeef.tmp", "kept");
  testing::write_file(data_dir() / ".quelmora-0123456789abcdef.tmp", "half an export");
  testing::write_file(data_dir() / "mine.tmp", "kept");
  auto state = prepare_app_state(paths());
  ASSERT_TRUE(state) << state.error();
  EXPECT_FALSE(fs::exists(data_dir() / "attachments" / ".quelmora-00000000deadbeef.tmp"));
  EXPECT_FALSE(fs::exists(data_dir() / ".quelmora-0123456789abcdef.tmp"));
  EXPECT_EQ(testing::read_file(data_dir() / "attachments" / "1700000000000_.quelmora-00000000deadbeef.tmp"), "kept");
  EXPECT_EQ(testing::read_file(data_dir() / "mine.tmp"), "kept");
}

// The data folder holds a person's planner: its folders are the user's alone (0700) and
// so is every file start-up leaves in it (0600), whatever the umask.
class SetupModesTest : public SetupTest, public ::testing::WithParamInterface<mode_t> {};

// The umask is set before anything is created. Left to it, folders asked for with 0777 would
// become 0755 under 022 and stay 0777 under 000, so 0700 in both runs shows that the mode does not
// come from the umask.
TEST_P(SetupModesTest, FirstStartMakesFoldersAndDatabaseTheUsersAlone) {
  quelmora::testing::ScopedUmask mask(GetParam());
  auto state = prepare_app_state(paths());
  ASSERT_TRUE(state) << state.error();
  // The save makes a write, so the log files exist when their modes are read. The state must live
  // until then, because SQLite removes both files when the last connection closes.
  ASSERT_TRUE(invoke_handler(state->get(), "save_priorities",
                             Json{{"date", "2026-03-07"}, {"priorities", Json::parse(R"([{"id":"p1","text":"a","done":false}])")}}));
  EXPECT_EQ(mode_of(data_dir()), 0700);
  EXPECT_EQ(mode_of(data_dir() / "attachments"), 0700);
  EXPECT_EQ(mode_of(data_dir() / "quelmora.db"), 0600);
  EXPECT_EQ(mode_of(data_dir() / "quelmora.db-wal"), 0600);
  EXPECT_EQ(mode_of(data_dir() / "quelmora.db-shm"), 0600);
}

TEST_P(SetupModesTest, TheCarriedOverDatabaseIsTheUsersAlone) {
  quelmora::testing::ScopedUmask mask(GetParam());
  make_database(app_data() / "quelmora.db", "older");
  // Set outright, because the mode make_database leaves depends on the umask. With the source open
  // to others, 0600 on the copy cannot have been taken over from it.
  ASSERT_EQ(::chmod((app_data() / "quelmora.db").c_str(), 0644), 0);
  auto state = prepare_app_state(paths());
  ASSERT_TRUE(state) << state.error();
  EXPECT_EQ(first_priority_text(**state), "older");
  EXPECT_EQ(mode_of(data_dir() / "quelmora.db"), 0600);
  EXPECT_EQ(mode_of(app_data() / "quelmora.db"), 0644) << "the older file is left as it is";
}

// What an earlier version left open to others is closed to them; the folders' and the
// program's own files' modes are tightened, attached files are left as they are (nobody
// else can reach them through the closed folder).
TEST_P(SetupModesTest, AnEarlierVersionsFolderIsClosedToOthers) {
  quelmora::testing::ScopedUmask mask(GetParam());
  make_database(data_dir() / "quelmora.db", "mine");
  const fs::path attachment = data_dir() / "attachments" / "1700000000000_note.txt";
  testing::write_file(attachment, "kept");
  testing::write_file(data_dir() / "quelmora.lock", "");
  // chmod is not subject to the umask, so both runs start from the same modes. They all leave the
  // owner's access whole, so the paths inside the folders can still be reached.
  for (const auto& [path, mode] : {std::pair{data_dir(), 0755}, {data_dir() / "attachments", 0777},
                                   {data_dir() / "quelmora.db", 0644}, {data_dir() / "quelmora.lock", 0666},
                                   {attachment, 0644}}) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
  }

  auto state = prepare_app_state(paths());
  ASSERT_TRUE(state) << state.error();
  EXPECT_EQ(first_priority_text(**state), "mine");
  EXPECT_EQ(mode_of(data_dir()), 0700);
  EXPECT_EQ(mode_of(data_dir() / "attachments"), 0700);
  EXPECT_EQ(mode_of(data_dir() / "quelmora.db"), 0600);
  EXPECT_EQ(mode_of(data_dir() / "quelmora.lock"), 0600);
  EXPECT_EQ(mode_of(attachment), 0644);
  EXPECT_EQ(testing::read_file(attachment), "kept");
}

// The names must differ, as the two runs would otherwise share one test name; a third umask needs
// a name of its own here.
INSTANTIATE_TEST_SUITE_P(Umasks, SetupModesTest, ::testing::Values(mode_t{022}, mode_t{000}),
                         [](const auto& info) { return info.param == 0 ? "umask000" : "umask022"; });

TEST_F(SetupTest, SetupRegistersStateAndTray) {
  auto app = testing::make_app();
  const auto status = setup_with(*app, paths());
  ASSERT_TRUE(status) << status.error();
  ASSERT_NE(app->state(), nullptr);
  EXPECT_EQ(app->state()->data_dir, data_dir());
  // The cast gives null for a missing tray as well as for an object of another class, so one check
  // covers both.
  EXPECT_NE(qobject_cast<TrayIcon*>(app->tray()), nullptr);
}

TEST_F(SetupTest, UncreatableDataStopsWithExitCode101) {
  testing::write_file(exe_dir() / "data", "in the way");
  const SetupPaths p = paths();
  // The statement runs in a child process, so the application is made in there and the exit leaves
  // the test run alive. The setup function holds its own copy of the paths.
  EXPECT_EXIT(
      {
        auto app = testing::make_app([p](Application& a) { return setup_with(a, p); });
        app->call_setup();
      },
      ::testing::ExitedWithCode(101), "failed to create data dir: .*\\(os error [0-9]+\\)\n");
}

// A database that cannot be written still opens and its data shows; the user is told at
// once, over the window and without blocking it, that changes cannot be stored and why.
TEST_F(SetupTest, ADatabaseThatCannotBeWrittenIsToldInAWarningThatDoesNotBlockTheWindow) {
  const fs::path database = data_dir() / "quelmora.db";
  make_database(database, "읽기만");
  const bool root = ::geteuid() == 0;
  // Root writes whatever the mode says: only the immutable flag binds it.
  const auto unwritable = [&](bool on) {
    // Answers whether the change took effect. For an ordinary user the permission bits are enough;
    // for root the answer is chattr's exit status, which is not 0 where the flag cannot be set.
    if (!root) {
      fs::permissions(database, on ? fs::perms::owner_read : fs::perms::owner_read | fs::perms::owner_write);
      return true;
    }
    return std::system(("chattr " + std::string(on ? "+i" : "-i") + " '" + database.string() + "' 2>/dev/null").c_str()) == 0;
  };
  // The writable round comes first, on the same database: it shows that the warning is absent when
  // nothing is wrong, and it has been checked even where the second round is skipped.
  for (const bool can_write : {true, false}) {
    SCOPED_TRACE(can_write ? "writable" : "read-only");
    if (!can_write && !unwritable(true)) GTEST_SKIP() << "chattr +i needs CAP_LINUX_IMMUTABLE and a file system with the flag";
    auto app = testing::make_app_with_main_window();
    ShellWindow* window = app->get_window("main");
    window->show();
    const auto status = setup_with(*app, paths());
    // Undone right after setup and before any check that could leave the test: a file with the
    // immutable flag cannot be deleted, even by root, and would stay behind with its folder.
    if (!can_write) unwritable(false);
    ASSERT_TRUE(status) << status.error();
    EXPECT_EQ(first_priority_text(*app->state()), "읽기만") << "the data shows";
    // Looks only among the window's descendants, so a box without this window as its parent would
    // not be counted.
    const auto boxes = window->findChildren<QMessageBox*>();
    if (can_write) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->text().toStdString(),
              "데이터 파일에 쓸 수 없어 바꾼 내용을 저장할 수 없습니다. 파일의 쓰기 권한을 확인하세요. 쓸 수 있게 되면 "
              "저장하지 못한 내용을 다시 저장합니다.\n\n데이터 파일에 쓸 수 없습니다: " +
                  database.string());
    EXPECT_TRUE(boxes[0]->isVisible());
    EXPECT_EQ(boxes[0]->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the window can still be used";
  }
}

}  // namespace
}  // namespace quelmora::shell
