/*
 * Holds one SQL script that the CSV and JSON export tests run on an empty store before comparing
 * the result with golden files. Changing a row here means changing both expected files, and also
 * the tests that check row counts and kanban statuses.
 */
#pragma once
// Rows in all four tables that exercise the exports: every status, both done marks,
// texts that need escaping or quoting, Korean text, and rows saved out of order.

#include <string>

namespace quelmora::testing {

// Line breaks and tabs are joined in with char() because SQL string literals know no backslash
// escapes. Ids, insertion order and sort order disagree: by date and position the priorities run
// p1, p2, p4, p3, and by column name and position the kanban cards run k1, k2, k4, k3.
inline const std::string kExportFixtureSql = R"SQL(
INSERT INTO priorities (id, date, sort_order, text, done) VALUES
  ('p3', '2024-03-08', 0, '둘째 날', 0),
  ('p2', '2024-03-07', 1, 'say "hi", \ then', 1),
  ('p1', '2024-03-07', 0, '보고서 작성', 1),
  ('p4', '2024-03-07', 2, '', 0);
INSERT INTO time_blocks (id, date, start_slot, end_slot, title, category) VALUES
  ('t2', '2024-03-07', 20, 22, '점심', 'personal'),
  ('t1', '2024-03-07', 10, 12, 'line one' || char(10) || 'line two', 'work'),
  ('t3', '2024-03-06', 0, 46, 'tab' || char(9) || 'bell' || char(7), 'x,y');
INSERT INTO brain_dump (id, text, done, description, status, deleted_at, created_at) VALUES
  ('b2', 'archived note', 0, '', 'archived', NULL, '2024-03-02 10:00:00'),
  ('b1', '아이디어 "quoted"', 1, '# 제목' || char(13) || char(10) || '- item', 'active', NULL, '2024-03-01 09:00:00'),
  ('b3', 'trashed note', 0, 'gone', 'deleted', '2024-03-05 12:00:00', '2024-03-03 08:30:00');
INSERT INTO kanban (id, text, column_name, sort_order, description, status, deleted_at, created_at) VALUES
  ('k4', 'ship it', 'done', 0, '', 'active', NULL, '2024-03-04 11:00:00'),
  ('k2', 'second in backlog', 'backlog', 1, 'a, b', 'archived', NULL, '2024-03-02 11:00:00'),
  ('k1', 'first in backlog', 'backlog', 0, '"', 'active', NULL, '2024-03-01 11:00:00'),
  ('k3', 'doing', 'inProgress', 0, '진행 중', 'deleted', '2024-03-06 00:00:00', '2024-03-03 11:00:00');
INSERT INTO day_index (date) VALUES ('2024-03-07');
)SQL";

}  // namespace quelmora::testing
