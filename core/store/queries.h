#pragma once
// The two shapes most statements take: every row read through a mapper, or one write
// run to its end. Both prepare, bind and finalize in one call.

#include <string_view>
#include <utility>
#include <vector>

#include "store/connection.h"
#include "store/db_error.h"
#include "store/statement.h"

namespace quelmora {

// Reads every row of one statement through `map`, which takes the statement positioned
// on a row and answers the record; the first failure fails the whole read.
template <class T, class Map, class... Args>
DbResult<std::vector<T>> query_rows(Connection& conn, std::string_view sql, Map map, const Args&... args) {
  auto stmt = conn.prepare(sql);
  if (!stmt) return Err{std::move(stmt).error()};
  if (auto bound = stmt->bind_all(args...); !bound) return Err{std::move(bound).error()};
  std::vector<T> rows;
  for (;;) {
    auto has_row = stmt->step();
    if (!has_row) return Err{std::move(has_row).error()};
    if (!*has_row) break;
    DbResult<T> row = map(static_cast<const Statement&>(*stmt));
    if (!row) return Err{std::move(row).error()};
    rows.push_back(std::move(row).value());
  }
  return rows;
}

// Runs one statement with its parameters and steps it to the end.
template <class... Args>
DbStatus execute_with(Connection& conn, std::string_view sql, const Args&... args) {
  auto stmt = conn.prepare(sql);
  if (!stmt) return Err{std::move(stmt).error()};
  if (auto bound = stmt->bind_all(args...); !bound) return bound;
  return stmt->run();
}

}  // namespace quelmora
