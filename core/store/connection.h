#pragma once
// The owner of the one SQLite connection: it opens the file, prepares statements and
// closes the connection when it goes out of scope.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "store/db_error.h"
#include "store/statement.h"

struct sqlite3;

namespace quelmora {

// How long a command waits for another program's hold on the data file before it fails:
// the connection's busy timeout, as it is opened.
inline constexpr int kCommandBusyWaitMs = 5000;
// The wait of a write that may fail without harm: as short as the page's saves wait when
// they go again by themselves, so that no read queued behind it waits longer.
inline constexpr int kShortBusyWaitMs = 200;

class Connection {
 public:
  enum class WhenAbsent {
    Create,  // the start: an absent database is made
    Fail,    // opening again: a file that has gone must not come back as an empty database
  };

  // Opens read-write, creating the file when absent (unless told to fail), without the
  // library's own mutex: the program's lock serialises every use of the connection.
  //
  // Every write is committed only while the file at `path` is still the file that was
  // opened. A data folder deleted or moved away under the running program leaves the
  // connection writing into a file that nothing can find again: every save would answer
  // success and be gone at the next start. Such a commit is rolled back instead and
  // fails with kDatabaseFileGoneText and the path (one stat per committed write). So is
  // a commit while the file or one of its WAL companions is immutable or append-only
  // (kDataFileUnwritableText and that file's path; three statx per committed write).
  static DbResult<Connection> open(const std::filesystem::path& path, WhenAbsent when_absent = WhenAbsent::Create);

  Connection();
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  bool is_open() const { return db_ != nullptr; }

  DbResult<Statement> prepare(std::string_view sql);
  // Prepares, runs and finalizes one statement.
  DbStatus execute(std::string_view sql);
  // Runs a text of several statements one after the other; the first failure ends it.
  DbStatus execute_batch(std::string_view sql);

  DbStatus set_busy_timeout(int milliseconds);
  // The wait last set (kCommandBusyWaitMs as opened).
  int busy_timeout() const { return busy_timeout_ms_; }

  // True between a BEGIN and the COMMIT or ROLLBACK that ends it.
  bool in_transaction() const;

  sqlite3* handle() const { return db_; }

  // True while SQLite would refuse every write on this connection: it opened the
  // database read-only (a file mode, an immutable or append-only flag), or a write failed
  // as read-only (a -wal opened that way). It stays so after the cause is gone; only a
  // new connection can write again.
  bool read_only() const;
  // The path of the first of the database, -wal and -shm that cannot be written now (no
  // write permission, immutable, append-only).
  std::optional<std::string> unwritable_file() const;
  // Why a change cannot be stored now: kDataFileUnwritableText and the file's path.
  std::optional<std::string> write_refusal() const;
  // The -wal and -shm without the owner's write permission get the database's mode, once
  // the database has it.
  void give_companions_the_database_mode() const;
  // True once a read or write found the file damaged (corrupt, not a database). It stays
  // so; only a new connection reads the file as it is now.
  bool damage_seen() const;
  // Whether the file at the opened path is still the file that was opened.
  bool still_at_its_path() const;
  // The database file's path; none for a database without a file.
  const std::string* file_path() const;

  // Every use of the connection, reads included, may write into SQLite's mapping of the
  // -shm file, and such a write to an immutable file ends the process with SIGBUS. Fails
  // with kDataFileUnwritableText and the path while that file cannot be written (one
  // statx); call it before each use.
  DbStatus check_shared_memory_writable();

 private:
  struct OpenedFile;
  // The commit hook: non-zero turns the commit into a rollback.
  static int refuse_commit_unless_file_in_place_and_writable(void* opened_file);
  static int refuse_commit_unless_files_writable(OpenedFile& opened);

  void close();
  void skip_checkpoint_on_close_unless_files_writable();

  explicit Connection(sqlite3* db);
  DbError last_error(int code) const;
  FailuresSeen* failures_seen() const;
  sqlite3* db_ = nullptr;
  // Where the commit hook looks; owned here so that it lives as long as the handle.
  std::unique_ptr<OpenedFile> opened_file_;
  int busy_timeout_ms_ = 0;
};

}  // namespace quelmora
