/*
 * Fills a database with repeatable benchmark rows and supplies the text and dates they use.
 * fill_bench_database inserts days, cards and notes in one transaction, then overwrites a few rows
 * with long descriptions from bench_markdown. Dates are day counts: bench_today gives the count
 * for the local date, bench_date offsets it, and civil_date turns it into text. The row contents
 * follow from the loop index, while the dates follow the clock.
 */
#include "bench_data.h"

#include <cstdio>
#include <ctime>

#include "store/queries.h"

namespace quelmora::bench {

namespace {

const char* kCategories[] = {"work", "meeting", "personal", "study", "health", "etc"};
const char* kColumns[] = {"backlog", "ready", "inProgress", "review", "done"};
// Cards index this and kColumns with i % 5, so column and status go together: the first three
// columns hold active cards, review archived ones and done deleted ones.
const char* kStatuses[] = {"active", "active", "active", "archived", "deleted"};

// Returns the first failing status from the enclosing function; the do/while makes it a single
// statement.
#define QUELMORA_TRY(expr)              \
  do {                                  \
    if (auto status = (expr); !status) return status; \
  } while (false)

// The tests look for several of these constructs in the text, among them the task list, the quote,
// the table and the code fence, so an edit has to keep them.
std::string markdown_section(int n) {
  const std::string k = std::to_string(n);
  return "## " + k + "주차 회고: 계획과 실행\n\n"
         "이번 주에는 **중요한 작업** 세 가지를 마무리했고, 남은 일은 *다음 주* 계획으로 넘겼다. "
         "배포 전에 `release-" + k + "` 브랜치를 정리하고 [운영 문서](https://example.com/docs/" + k +
         ")를 갱신해야 한다. The ~~old~~ quarterly review covers planning, hiring and the roadmap; "
         "see https://example.com/review/" + k + " for the notes.\n\n"
         "### 할 일\n\n"
         "- [x] 회의록 정리 및 공유\n"
         "- [x] 테스트 보강 (" + k + "건)\n"
         "- [ ] 디자인 검토 요청\n"
         "- [ ] 다음 분기 예산 초안\n\n"
         "1. 첫째, 우선순위를 다시 정한다.\n"
         "2. 둘째, 일정이 겹치는 회의를 줄인다.\n"
         "   - 오전에는 집중 시간을 둔다.\n"
         "   - 오후에는 리뷰와 답장을 몰아서 한다.\n"
         "3. 셋째, 금요일에 한 주를 돌아본다.\n\n"
         "> 작은 걸음이 큰 변화를 만든다. 오늘 할 수 있는 일을 내일로 미루지 말자.\n\n"
         "```ts\n"
         "export function plan" + k + "(tasks: string[]): string[] {\n"
         "  return tasks.filter((task) => task.trim() !== '').slice(0, 5);\n"
         "}\n"
         "```\n\n"
         "| 항목 | 상태 | 담당 | 메모 |\n"
         "|---|---|---|---|\n"
         "| 설계 | 완료 | 김민준 | 검토 끝 |\n"
         "| 구현 | 진행 중 | 이서연 | " + k + "% |\n"
         "| 테스트 | 대기 | 박지호 | 다음 주 |\n\n"
         "---\n\n";
}

}  // namespace

DbStatus fill_bench_database(Connection& db, const BenchDatabaseShape& shape) {
  QUELMORA_TRY(db.execute("BEGIN"));
  for (int day = 0; day < shape.days; ++day) {
    const std::string date = bench_date(day, shape.days);
    for (int k = 0; k < 5; ++k) {
      // Done alternates with day + k, so a day has two or three of its five priorities unfinished,
      // whichever day is the last.
      QUELMORA_TRY(execute_with(db, "INSERT INTO priorities (id, date, sort_order, text, done) VALUES (?1, ?2, ?3, ?4, ?5)",
                                "p" + std::to_string(day) + "-" + std::to_string(k), date, k,
                                "우선순위 " + std::to_string(k + 1), (day + k) % 2));
    }
    for (int k = 0; k < 10; ++k) {
      // Block k runs from slot 4k to 4k + 2, so 0 to 2, 4 to 6 and on to 36 to 38, without
      // overlap.
      QUELMORA_TRY(execute_with(db,
                                "INSERT INTO time_blocks (id, date, start_slot, end_slot, title, category) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                                "b" + std::to_string(day) + "-" + std::to_string(k), date, k * 4, k * 4 + 2,
                                "일정 " + std::to_string(k), kCategories[(day + k) % 6]));
    }
    QUELMORA_TRY(execute_with(db, "INSERT INTO day_index (date) VALUES (?)", date));
  }
  for (int i = 0; i < shape.cards; ++i) {
    const bool trashed = std::string(kStatuses[i % 5]) == "deleted";
    // i / 5 is the position within the column: cards 0 to 4 head the five columns and card 5 is
    // second in the first. The CASE has no ELSE, so deleted_at stays NULL unless the row is
    // trashed. Card 64 is trashed, deleted 4 days ago and created 64 days ago.
    QUELMORA_TRY(execute_with(db,
                              "INSERT INTO kanban (id, text, column_name, sort_order, description, status, deleted_at, "
                              "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, CASE WHEN ?7 THEN datetime('now', ?8) END, "
                              "datetime('now', ?9))",
                              "k" + std::to_string(i), "카드 " + std::to_string(i), kColumns[i % 5], i / 5,
                              "## 설명\n- 항목", kStatuses[i % 5], trashed ? 1 : 0,
                              "-" + std::to_string(i % 60) + " days", "-" + std::to_string(i % 400) + " days"));
  }
  for (int i = 0; i < shape.notes; ++i) {
    const bool trashed = std::string(kStatuses[i % 5]) == "deleted";
    QUELMORA_TRY(execute_with(db,
                              "INSERT INTO brain_dump (id, text, done, description, status, deleted_at, created_at) "
                              "VALUES (?1, ?2, ?3, ?4, ?5, CASE WHEN ?6 THEN datetime('now', ?7) END, "
                              "datetime('now', ?8))",
                              "n" + std::to_string(i), "메모 " + std::to_string(i), i % 2, "", kStatuses[i % 5],
                              trashed ? 1 : 0, "-" + std::to_string(i % 60) + " days",
                              "-" + std::to_string(i % 400) + " days"));
  }
  // These updates need the inserts above. With a shape of {3, 0, 0} they match no row and change
  // nothing.
  for (const LargeDescription& row : kLargeDescriptions) {
    // A table name cannot be a bound parameter, so it is joined in from the constant table.
    const std::string sql = std::string("UPDATE ") + row.table + " SET text = ?2, description = ?3 WHERE id = ?1";
    QUELMORA_TRY(execute_with(db, sql, row.id, row.text, bench_markdown(row.bytes)));
  }
  return db.execute("COMMIT");
}

// With days = 3, index 0 is two days ago and index 2 is today.
std::string bench_date(int index, int days) { return civil_date(bench_today() - (days - 1) + index); }

// Computed once per process, so dates made before and after midnight still belong to the same run
// of days.
int bench_today() {
  static const int today = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The local calendar date, counted as if it were a UTC one.
    local.tm_isdst = 0;
    // timegm reads the local fields as UTC and the division drops the time of day: 09:00 on
    // 1970-01-02 gives 118800 / 86400 = 1.
    return static_cast<int>(timegm(&local) / 86400);
  }();
  return today;
}

std::string civil_date(int days_since_epoch) {
  // Civil date from a day count (Howard Hinnant's algorithm).
  int z = days_since_epoch + 719468;
  // The shifted count starts at 0000-03-01, which puts the leap day at the end of a year, and is
  // split into 400-year eras. It must not be negative, as the division rounds toward zero. For
  // 16860, z is 736328, era 5 and doe 5843; yoe is 15, doy 365, mp 11 and d 29, which ends as
  // 2016-02-29.
  const int era = z / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int y = yoe + era * 400;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year before, so they move on by one.
  y += m <= 2;
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
  return text;
}

// Needs bytes of at least 2, since smaller values wrap in the unsigned subtractions below.
std::string bench_markdown(std::size_t bytes) {
  std::string text;
  text.reserve(bytes + 4096);
  for (int n = 1; text.size() < bytes; ++n) text += markdown_section(n);
  // Keep whole lines (so no UTF-8 sequence is cut), then fill the last line with ASCII
  // dots to reach the exact length.
  const std::size_t keep = text.rfind('\n', bytes - 2) + 1;
  // The search stopped at bytes - 2, which leaves room for the final newline. For 2 bytes it finds
  // none, npos + 1 wraps to 0, and one dot and the newline make up the text.
  text.resize(keep);
  text.append(bytes - keep - 1, '.');
  text += '\n';
  return text;
}

}  // namespace quelmora::bench
