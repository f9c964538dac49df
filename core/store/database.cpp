#include "store/database.h"

#include "store/data_files.h"

namespace quelmora {

namespace {

// IF NOT EXISTS leaves a table from an earlier layout untouched, so a column added here reaches
// old files only if kMigrations adds it too. The attachments columns are not listed here: even a
// new database gets them from kMigrations.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS priorities (
  id TEXT PRIMARY KEY,
  date TEXT NOT NULL,
  sort_order INTEGER NOT NULL,
  text TEXT NOT NULL DEFAULT '',
  done INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS idx_priorities_date ON priorities(date);
CREATE TABLE IF NOT EXISTS time_blocks (
  id TEXT PRIMARY KEY,
  date TEXT NOT NULL,
  start_slot INTEGER NOT NULL,
  end_slot INTEGER NOT NULL,
  title TEXT NOT NULL DEFAULT '무제',
  category TEXT NOT NULL DEFAULT 'work'
);
CREATE INDEX IF NOT EXISTS idx_time_blocks_date ON time_blocks(date);
CREATE TABLE IF NOT EXISTS brain_dump (
  id TEXT PRIMARY KEY,
  text TEXT NOT NULL,
  done INTEGER NOT NULL DEFAULT 0,
  description TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL DEFAULT 'active',
  deleted_at TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now'))
);
CREATE TABLE IF NOT EXISTS kanban (
  id TEXT PRIMARY KEY,
  text TEXT NOT NULL,
  column_name TEXT NOT NULL DEFAULT 'backlog',
  sort_order INTEGER NOT NULL DEFAULT 0,
  description TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL DEFAULT 'active',
  deleted_at TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now'))
);
CREATE INDEX IF NOT EXISTS idx_kanban_column ON kanban(column_name);
CREATE TABLE IF NOT EXISTS day_index (
  date TEXT PRIMARY KEY
);
)sql";

// Files from earlier layouts lack some columns. There is no record of what has run, so
// every statement runs at every start and the ones that no longer apply fail harmlessly.
constexpr const char* kMigrations[] = {
    "ALTER TABLE brain_dump ADD COLUMN description TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE kanban ADD COLUMN description TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE brain_dump ADD COLUMN status TEXT NOT NULL DEFAULT 'active'",
    "ALTER TABLE brain_dump ADD COLUMN deleted_at TEXT",
    "ALTER TABLE kanban ADD COLUMN status TEXT NOT NULL DEFAULT 'active'",
    "ALTER TABLE kanban ADD COLUMN deleted_at TEXT",
    "UPDATE kanban SET column_name = 'backlog' WHERE column_name = 'todo'",
    "ALTER TABLE brain_dump ADD COLUMN attachments TEXT NOT NULL DEFAULT '[]'",
    "ALTER TABLE kanban ADD COLUMN attachments TEXT NOT NULL DEFAULT '[]'",
};

}  // namespace

DbStatus migrate(Connection& conn) {
  if (auto created = conn.execute_batch(kSchema); !created) return created;
  for (const char* statement : kMigrations) {
    (void)conn.execute(statement);
  }
  return success();
}

namespace {

DbResult<Connection> set_up(DbResult<Connection> conn) {
  if (!conn) return conn;
  // The foreign_keys setting belongs to the connection, not to the file, so it has to be set at
  // each opening.
  if (auto pragmas = conn->execute_batch("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;"); !pragmas) {
    return Err{std::move(pragmas).error()};
  }
  if (auto migrated = migrate(*conn); !migrated) return Err{std::move(migrated).error()};
  return conn;
}

}  // namespace

DbResult<Connection> open_database(const std::filesystem::path& path) {
  make_database_files_private(path);
  return set_up(Connection::open(path));
}

// Leaves out make_database_files_private, which would create an absent file before SQLite looked
// for it, and WhenAbsent::Fail could then no longer fail.
DbResult<Connection> open_database_again(const std::filesystem::path& path) {
  return set_up(Connection::open(path, Connection::WhenAbsent::Fail));
}

}  // namespace quelmora
