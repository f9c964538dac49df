#pragma once
// The board tests run every command through the gateway on a fresh database, with the
// core's clock fixed so ids and stored names are known in advance.

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "support/test_store.h"

namespace quelmora::testing {

class BoardTest : public StoreTest {
 protected:
  // 1 700 000 000 000 ms is 2023-11-14 22:13:20 UTC; each reading moves on by one
  // millisecond unless a test stops the clock.
  static constexpr std::int64_t kStart = 1700000000000;

  Json okj(const std::string& command, const std::string& args_json = "{}") {
    return Json::parse(ok(command, args_json));
  }

  // Every row of both boards as text, to show that a command changed nothing.
  std::string board_rows() {
    return scalar("SELECT group_concat(row, '|') FROM (SELECT id || ',' || text || ',' || done || ',' || "
                  "description || ',' || status || ',' || IFNULL(deleted_at, '-') || ',' || created_at || ',' || "
                  "attachments AS row FROM brain_dump UNION ALL SELECT id || ',' || text || ',' || column_name || "
                  "',' || sort_order || ',' || description || ',' || status || ',' || IFNULL(deleted_at, '-') || "
                  "',' || created_at || ',' || attachments FROM kanban ORDER BY row)");
  }

  std::int64_t millis_ = kStart;
  bool clock_running_ = true;
  ScopedClock clock_{[this] { return clock_running_ ? millis_++ : millis_; }};
};

inline std::string quoted(const std::string& text) { return Json(text).dump(); }

}  // namespace quelmora::testing
