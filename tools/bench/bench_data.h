#pragma once
// The contents of a database shaped like ten years of daily use, shared by the
// in-process benchmarks and the quelmora-make-bench-db command.

#include <cstddef>
#include <string>

#include "store/database.h"

namespace quelmora::bench {

struct BenchDatabaseShape {
  int days = 3650;   // dates ending today, each with 5 priorities and 10 time blocks
  int cards = 5000;  // kanban rows over every column and status
  int notes = 5000;  // brain-dump rows over every status
};

// Rows that carry a long description, in every database of this shape that has them, so
// the in-process benchmarks read what the window reads. The cards are the first of their
// columns ("ready" and "inProgress"); the notes are active.
struct LargeDescription {
  const char* table;  // "kanban" or "brain_dump"
  const char* id;
  const char* text;   // the row's title
  std::size_t bytes;  // length of the description in bytes (UTF-8)
};
inline constexpr LargeDescription kLargeDescriptions[] = {
    {"kanban", "k1", "긴 설명 1MB", 1024 * 1024},
    {"kanban", "k2", "긴 설명 200KB", 200 * 1024},
    {"brain_dump", "n0", "긴 메모 200KB", 200 * 1024},
    {"brain_dump", "n1", "긴 메모 1MB", 1024 * 1024},
};

// Writes the rows of `shape` into a database freshly opened by open_database, in one
// transaction. Fails on the first statement that fails.
DbStatus fill_bench_database(Connection& db, const BenchDatabaseShape& shape);

// The date text of day `index` of `days` dates that end today: day days - 1 is today's
// local date, so a start on the database finds today, yesterday's unfinished priorities
// and recent statistics as a user who kept the planner for years would.
std::string bench_date(int index, int days = BenchDatabaseShape{}.days);

// Today's local date as days since 1970-01-01, read once per process so every date of
// one run agrees.
int bench_today();

// The date text of a day counted from 1970-01-01.
std::string civil_date(int days_since_epoch);

// Ordinary Markdown (headings, paragraphs with emphasis, code and links, lists, task
// lists, quotations, code blocks, tables, rules) in Korean and English, exactly `bytes`
// long (at least 2) and ending at a line's end. Deterministic.
std::string bench_markdown(std::size_t bytes);

}  // namespace quelmora::bench
