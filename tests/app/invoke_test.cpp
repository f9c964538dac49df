// The page's calls as the shell answers them: shell commands after the grant check, the
// program's own commands without one, and names nobody handles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "shell/context/capabilities.h"
#include "shell/startup/setup.h"
#include "support.h"

namespace quelmora::shell {
namespace {

using ::testing::HasSubstr;

// Sends commands through testing::invoke_sync to an application set up on a temporary folder, and
// checks the reply's ok flag and its text. The derived fixture adds the read ahead: boards read
// early are kept as replies, and a second SQLite connection changes the database unnoticed, so a
// test can tell an early reply from a fresh read by whether the new card is in it. The remaining
// tests cover the grant check and the shell's own commands.
class InvokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = testing::make_app_with_main_window();
    std::filesystem::create_directories(dir.path() / "bin");
    // Only the folder of the executable has to exist, not the file itself. Its place decides where
    // the data goes: the database ends up in bin/data, which the tests below rely on when they
    // open it themselves.
    const auto status = setup_with(*app, SetupPaths{dir.path() / "bin" / "quelmora", std::nullopt});
    ASSERT_TRUE(status) << status.error();
  }

  // Declared before app so that it is destroyed after it: the application goes while its folder
  // still exists.
  testing::TempDir dir;
  std::unique_ptr<Application> app;
};

TEST_F(InvokeTest, ProgramCommandsNeedNoGrant) {
  const Json priorities = Json::array({Json{{"id", "a"}, {"text", "write"}, {"done", false}, {"sort_order", 0}}});
  const Reply saved =
      testing::invoke_sync(*app, "save_priorities", Json{{"date", "2026-03-07"}, {"priorities", priorities}});
  ASSERT_TRUE(saved.ok) << saved.text;
  // Replies are JSON text, so a command without a result answers "null" rather than an empty
  // string.
  EXPECT_EQ(saved.text, "null");
  const Reply read = testing::invoke_sync(*app, "get_priorities", Json{{"date", "2026-03-07"}});
  ASSERT_TRUE(read.ok) << read.text;
  EXPECT_EQ(Json::parse(read.text)[0]["text"], "write");
}

// What the page's first board calls answer after the start has read the boards ahead.
class ReadAheadTest : public InvokeTest {
 protected:
  // This goes through the program and counts as a command that may write, so call it before
  // read_ahead; afterwards it would drop the early replies.
  Json add_card(const std::string& text) {
    const Reply added = testing::invoke_sync(*app, "add_kanban_item", Json{{"text", text}, {"column", "ready"}});
    EXPECT_TRUE(added.ok) << added.text;
    return Json::parse(added.text);
  }

  // The read ahead runs on the command worker; a command queued behind it (one that only
  // reads, so it keeps the early replies) answers once it has run, so what the test
  // writes next cannot slip in before it.
  void read_ahead(std::vector<std::string> commands) {
    app->read_ahead(std::move(commands));
    ASSERT_TRUE(testing::invoke_sync(*app, "get_dates_with_data").ok) << "the read ahead has run";
  }

  // A card written by another connection, behind the program's back: only a read made
  // after it can hold it.
  void add_card_behind_the_program(const std::string& id) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "bin" / "data" / "quelmora.db").c_str(), &db), SQLITE_OK);
    // The id doubles as the card's text, which is what ready_texts returns and the tests look for.
    // It is pasted into the SQL, so it must not contain a quote. The sort order 99 puts the card
    // behind those the program added.
    const std::string sql = "INSERT INTO kanban (id, text, column_name, sort_order) VALUES ('" + id + "', '" + id +
                            "', 'ready', 99)";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  // Calling this is not neutral: it takes the early reply for the board if there is one, so two
  // calls in a row can give different answers.
  std::vector<std::string> ready_texts() {
    const Reply board = testing::invoke_sync(*app, "get_kanban_items");
    EXPECT_TRUE(board.ok) << board.text;
    const Json parsed = Json::parse(board.text);
    std::vector<std::string> texts;
    for (const Json& card : parsed["ready"]) texts.push_back(card["text"]);
    return texts;
  }
};

using ::testing::Contains;
using ::testing::ElementsAre;

TEST_F(ReadAheadTest, TheFirstCallOfEachTakesTheReplyReadAheadAndTheNextReadsAfresh) {
  add_card("before");
  read_ahead({"get_brain_dump_items", "get_kanban_items"});
  // Written after the read ahead, so the early board holds only "before". The first ready_texts
  // call uses that reply up, and the second reads the database and finds both cards.
  add_card_behind_the_program("behind");
  const Reply notes = testing::invoke_sync(*app, "get_brain_dump_items");
  ASSERT_TRUE(notes.ok) << notes.text;
  EXPECT_EQ(notes.text, "[]");
  EXPECT_THAT(ready_texts(), ElementsAre("before"));
  EXPECT_THAT(ready_texts(), ElementsAre("before", "behind"));
}

// A command that may write drops what was read ahead, so the board call after it reads
// afresh; a command that only reads leaves the early reply to answer it.
TEST_F(ReadAheadTest, ACommandThatMayWriteDropsWhatWasReadAheadAndOneThatOnlyReadsKeepsIt) {
  // What counts is whether the command may write, not whether it did: import_ics is given a file
  // that was never created, and get_trashed_items drops the replies in spite of its name.
  const struct {
    const char* command;
    Json args;
    bool drops;
  } others[] = {
      {"add_kanban_item", Json{{"text", "after"}, {"column", "ready"}}, true},
      {"save_priorities", Json{{"date", "2026-03-07"}, {"priorities", Json::array()}}, true},
      {"get_trashed_items", Json::object(), true},
      {"import_ics", Json{{"path", (dir.path() / "none.ics").string()}, {"date", "2026-03-07"}}, true},
      {"get_priorities", Json{{"date", "2026-03-07"}}, false},
      {"get_time_blocks", Json{{"date", "2026-03-07"}}, false},
      {"get_incomplete_priorities", Json{{"date", "2026-03-06"}}, false},
      {"get_dates_with_data", Json::object(), false},
      {"get_brain_dump_items", Json::object(), false},
  };
  for (const auto& other : others) {
    SCOPED_TRACE(other.command);
    // All rounds share one database and cards pile up, so each round needs its own card name and
    // looks for it with Contains instead of comparing the whole list.
    const std::string behind = "behind-" + std::string(other.command);
    read_ahead({"get_kanban_items"});
    add_card_behind_the_program(behind);
    testing::invoke_sync(*app, other.command, other.args);
    // Value gives a plain bool without failing the test, so one line covers both outcomes: the
    // card shows at once if the reply was dropped, and stays hidden if it was kept.
    EXPECT_EQ(::testing::Value(ready_texts(), Contains(behind)), other.drops);
    // In the rounds that kept the early reply, the call above has used it up. This one reads
    // afresh, which also leaves nothing over for the next round.
    EXPECT_THAT(ready_texts(), Contains(behind)) << "each early reply answers one call";
  }
}

TEST_F(ReadAheadTest, AReadAheadThatFailedAnswersTheFirstCallWithTheCoresText) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "bin" / "data" / "quelmora.db").c_str(), &db), SQLITE_OK);
  // With its table renamed, the read ahead has to fail. The name is put back before the page's
  // call, so an error in that call can only come from the stored reply.
  ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE brain_dump RENAME TO away", nullptr, nullptr, nullptr), SQLITE_OK);
  read_ahead({"get_brain_dump_items"});
  ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE away RENAME TO brain_dump", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  const Reply early = testing::invoke_sync(*app, "get_brain_dump_items");
  EXPECT_FALSE(early.ok);
  EXPECT_THAT(early.text, HasSubstr("no such table: brain_dump"));
  // A failed early reply is used up like a good one: the next call reads the restored table and
  // succeeds.
  const Reply afresh = testing::invoke_sync(*app, "get_brain_dump_items");
  EXPECT_TRUE(afresh.ok) << afresh.text;
}

TEST_F(ReadAheadTest, ACallWithArgumentsIsNotAnsweredFromWhatWasReadAhead) {
  read_ahead({"get_kanban_items"});
  add_card_behind_the_program("behind");
  const Reply odd = testing::invoke_sync(*app, "get_kanban_items", Json{{"column", "ready"}});
  ASSERT_TRUE(odd.ok) << odd.text;
  // The one card was written after the read ahead, so finding it proves that this call went to the
  // database.
  EXPECT_EQ(Json::parse(odd.text)["ready"].size(), 1u);
  // It only read, so the early reply still answers the first call without arguments.
  EXPECT_THAT(ready_texts(), ElementsAre());
  // The early reply, still empty, went to the call before; this one sees the card.
  EXPECT_THAT(ready_texts(), ElementsAre("behind"));
}

TEST_F(InvokeTest, UnknownNamesAreNotFound) {
  const Reply reply = testing::invoke_sync(*app, "no_such_command");
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.text, "Command no_such_command not found");
}

TEST_F(InvokeTest, ShellCommandsPassTheGrantCheckFirst) {
  // The default caller is refused here because of the command itself. The next two cases use a
  // command that is granted to that caller and change only the caller: another window, then a page
  // that isn't the program's.
  const Reply refused = testing::invoke_sync(*app, "plugin:window|close");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.text, "plugin:window|close not allowed: no capability grants it to this page");

  const Reply other_window = testing::invoke_sync(*app, "plugin:notification|is_permission_granted", Json::object(),
                                                  Caller{"settings", true});
  EXPECT_FALSE(other_window.ok);
  EXPECT_THAT(other_window.text, HasSubstr("not allowed"));

  const Reply not_ours = testing::invoke_sync(*app, "plugin:notification|is_permission_granted", Json::object(),
                                              Caller{"main", false});
  EXPECT_FALSE(not_ours.ok);

  // This command gets past the grant check and fails only because nothing implements it, hence the
  // different text.
  const Reply unimplemented = testing::invoke_sync(*app, "plugin:menu|new");
  EXPECT_FALSE(unimplemented.ok);
  EXPECT_EQ(unimplemented.text, "plugin:menu|new is not supported by this shell");
}

TEST_F(InvokeTest, NotificationCommands) {
  std::vector<Json> seen;
  app->set_test_observer([&](const Json& event) { seen.push_back(event); });

  EXPECT_EQ(testing::invoke_sync(*app, "plugin:notification|is_permission_granted").text, "true");
  // The quotes belong to the reply, which is a JSON string.
  EXPECT_EQ(testing::invoke_sync(*app, "plugin:notification|request_permission").text, "\"granted\"");
  const Reply shown = testing::invoke_sync(
      *app, "plugin:notification|notify",
      Json{{"options", Json{{"title", "다음 일정: 회의"}, {"body", "09:30 시작"}}}});
  ASSERT_TRUE(shown.ok) << shown.text;
  // Three commands have run by now, but only notify may reach the observer.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0]["title"], "다음 일정: 회의");
  EXPECT_EQ(seen[0]["body"], "09:30 시작");

  // A title of the wrong type must come back as a failed reply.
  const Reply bad = testing::invoke_sync(*app, "plugin:notification|notify", Json{{"options", Json{{"title", 3}}}});
  EXPECT_FALSE(bad.ok);
}

TEST_F(InvokeTest, ShellOpenTakesOnlyWebAndMailAddresses) {
  for (const char* path : {"/etc/passwd", "file:///etc/passwd", "javascript:alert(1)", "xterm"}) {
    const Reply reply = testing::invoke_sync(*app, "plugin:shell|open", Json{{"path", path}});
    EXPECT_FALSE(reply.ok) << path;
    // The text is the command's own, not that of the grant check, so these calls were granted and
    // then refused for their address. A bare path and a program name are refused like the file and
    // script addresses.
    EXPECT_EQ(reply.text, "only web and mail addresses may be opened") << path;
  }
}

}  // namespace
}  // namespace quelmora::shell
