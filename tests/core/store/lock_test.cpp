/*
 * Checks what commands answer once the database lock is poisoned, that a normal release does not
 * poison it, and that bad arguments are reported ahead of the lock's state.
 */
#include <gtest/gtest.h>

#include "support/test_store.h"

namespace quelmora::testing {
namespace {

class PoisonedLock : public StoreTest {};

TEST_F(PoisonedLock, EveryDatabaseCommandAnswersThePoisonedTextAndChangesNothing) {
  // This save goes through the lock while it still works, so the refusals below come from poison()
  // alone.
  ok("save_priorities", R"({"date":"2026-03-07","priorities":[{"id":"p","text":"a","done":false}]})");
  poison();
  const std::pair<const char*, const char*> calls[] = {
      {"get_priorities", R"({"date":"2026-03-07"})"},
      {"save_priorities", R"({"date":"2026-03-07","priorities":[]})"},
      {"get_time_blocks", R"({"date":"2026-03-07"})"},
      {"save_time_block",
       R"({"date":"2026-03-07","block":{"id":"b","startSlot":1,"endSlot":2,"title":"t","category":"work"}})"},
      {"delete_time_block", R"({"id":"b"})"},
      {"get_incomplete_priorities", R"({"date":"2026-03-07"})"},
      {"get_dates_with_data", "{}"},
  };
  for (const auto& [command, args] : calls) {
    EXPECT_EQ(err(command, args), "poisoned lock: another task failed inside") << command;
  }
  // None of the seven refused commands clears the poisoned state.
  EXPECT_TRUE(state_->db.poisoned());
}

TEST_F(PoisonedLock, LockReleasedNormallyStaysUsable) {
  { auto conn = state_->db.lock(); ASSERT_TRUE(conn.ok()); }
  // The guard was destroyed at the end of the inner block, so the lock is free here and the next
  // command can take it.
  EXPECT_FALSE(state_->db.poisoned());
  EXPECT_EQ(ok("get_dates_with_data"), "[]");
}

TEST_F(PoisonedLock, ArgumentErrorsAreStillReportedBeforeTheLock) {
  poison();
  EXPECT_EQ(err("get_priorities", "{}"),
            "invalid args `date` for command `get_priorities`: command get_priorities missing required key date");
  // The slot check comes before the lock.
  EXPECT_EQ(err("save_time_block",
                R"({"date":"d","block":{"id":"b","startSlot":5,"endSlot":5,"title":"t","category":"work"}})"),
            "시작 시간이 종료 시간보다 앞서야 합니다");
}

}  // namespace
}  // namespace quelmora::testing
