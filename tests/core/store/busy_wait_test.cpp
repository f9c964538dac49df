// A save that goes again by itself waits only briefly for another program's lock, for that
// one command: every other command keeps the connection's full wait.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "store/with_connection.h"
#include "support/test_store.h"

namespace quelmora::testing {
namespace {

class BusyWait : public StoreTest {};

TEST_F(BusyWait, OneCommandWaitsTheGivenTimeAndTheConnectionsWaitComesBackAfterIt) {
  EXPECT_EQ(scalar("PRAGMA busy_timeout"), std::to_string(kCommandBusyWaitMs)) << "as the database is opened";
  const std::string during = with_busy_wait(*state_, 150, [&] { return scalar("PRAGMA busy_timeout"); });
  EXPECT_EQ(during, "150");
  EXPECT_EQ(scalar("PRAGMA busy_timeout"), std::to_string(kCommandBusyWaitMs));
}

TEST_F(BusyWait, AWriteUnderAnotherProgramsLockFailsAsLockedAndTheNextCommandStillWaitsInFull) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((data_dir_ / "quelmora.db").c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without needing a write, so the save below meets
  // a lock that is already held.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Uses invoke because a failed reply is expected here; the 50 ms wait also keeps the test short.
  const Reply reply = with_busy_wait(*state_, 50, [&] {
    return invoke("save_priorities", R"({"date":"2026-03-07","priorities":[{"id":"p","text":"a","done":false}]})");
  });
  EXPECT_FALSE(reply.ok);
  EXPECT_NE(reply.text.find("database is locked"), std::string::npos) << reply.text;
  EXPECT_EQ(scalar("PRAGMA busy_timeout"), std::to_string(kCommandBusyWaitMs));
  // The lock has to be released before the last save, which repeats the same arguments to show
  // that only the lock stood in the way.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(ok("save_priorities", R"({"date":"2026-03-07","priorities":[{"id":"p","text":"a","done":false}]})"), "null");
}

}  // namespace
}  // namespace quelmora::testing
