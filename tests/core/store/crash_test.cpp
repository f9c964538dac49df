// A save killed at any moment leaves either the list before it or the list it wrote,
// never a mix, and a file that opens and passes its integrity check.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <thread>

#include "gateway/invoke_handler.h"
#include "store/database.h"
#include "support/test_store.h"

namespace quelmora::testing {
namespace {

constexpr int kRows = 5;

std::string list_json(int round, int list) {
  std::string rows = "[";
  for (int k = 0; k < kRows; ++k) {
    if (k) rows += ',';
    const std::string tag = std::to_string(round) + "-" + std::to_string(list);
    rows += R"({"id":")" + tag + "-" + std::to_string(k) + R"(","text":"list )" + tag + R"(","done":)" +
            (k % 2 ? "true" : "false") + "}";
  }
  return R"({"date":"2026-03-07","priorities":)" + rows + "]}";
}

[[noreturn]] void save_forever(const std::filesystem::path& db_path, int round) {
  auto conn = open_database(db_path);
  if (!conn) _exit(3);
  AppState state(db_path.parent_path(), std::move(conn).value());
  for (int list = 0;; ++list) {
    auto reply = invoke_handler(&state, "save_priorities", Json::parse(list_json(round, list)));
    if (!reply || !reply->ok) _exit(4);
  }
}

TEST(CrashDuringSave, EveryKillLeavesOneWholeList) {
  TempDir dir;
  const auto db_path = dir.path() / "quelmora.db";
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delay_us(500, 40000);
  int saw_a_list = 0;

  for (int round = 0; round < 40; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) save_forever(db_path, round);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself with status " << status;

    auto conn = open_database(db_path);
    ASSERT_TRUE(conn.ok()) << db_error_text(conn.error());
    auto check = query_rows<std::string>(*conn, "PRAGMA integrity_check", [](const Statement& r) { return r.text(0); });
    ASSERT_TRUE(check.ok());
    ASSERT_EQ(*check, std::vector<std::string>{"ok"}) << "round " << round;

    auto rows = query_rows<std::string>(
        *conn, "SELECT id || '|' || text || '|' || sort_order || '|' || done FROM priorities ORDER BY sort_order",
        [](const Statement& r) { return r.text(0); });
    ASSERT_TRUE(rows.ok());
    if (rows->empty()) continue;  // killed before the first save of all
    ++saw_a_list;
    ASSERT_EQ(rows->size(), static_cast<std::size_t>(kRows)) << "round " << round;
    const std::string tag = (*rows)[0].substr(0, (*rows)[0].rfind('-', (*rows)[0].find('|')));
    for (int k = 0; k < kRows; ++k) {
      EXPECT_EQ((*rows)[k], tag + "-" + std::to_string(k) + "|list " + tag + "|" + std::to_string(k) + "|" +
                                std::to_string(k % 2))
          << "round " << round;
    }
  }
  EXPECT_GT(saw_a_list, 0);
}

}  // namespace
}  // namespace quelmora::testing
