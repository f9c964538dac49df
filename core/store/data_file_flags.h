#pragma once
// The immutable and append-only flags of the database file and its two WAL companions.
//
// SQLite maps the -shm file shared and writes into the mapping; once the file is made
// immutable (chattr +i) the kernel answers the next write to a mapped page with SIGBUS,
// which would end the program with the user's edit. A write to an immutable database or
// -wal file fails more gently, but a commit into the -wal while the database file itself
// cannot be written is not an edit the next start can keep. So the store looks at these
// flags before it uses the connection and before it commits. A flag set in the moment
// between that look and SQLite's write still faults; nothing short of a signal handler
// that jumps out of the library's half-done work could catch that, and such a handler
// would leave the connection and its locks in a state no later call can trust.

#include <array>
#include <optional>
#include <string>

namespace quelmora {

// A write refused because the database file or a companion cannot be written in place
// (immutable or append-only); the path follows.
inline constexpr const char* kDataFileUnwritableText = "데이터 파일에 쓸 수 없습니다: ";

// The three files that SQLite keeps open for a database in WAL mode, as the program
// opened them: a file found at its path once stays the one looked at, even if the path
// later names another file.
class DataFileFlags {
 public:
  explicit DataFileFlags(const std::string& database_path);
  ~DataFileFlags();
  DataFileFlags(const DataFileFlags&) = delete;
  DataFileFlags& operator=(const DataFileFlags&) = delete;

  // The path of the -shm file when it cannot be written; any use of the connection,
  // reads included, may write into its mapping.
  std::optional<std::string> unwritable_shared_memory();
  // The path of the first of the database, -wal and -shm that cannot be written.
  std::optional<std::string> first_unwritable();

 private:
  struct Watched {
    std::string path;
    int fd = -1;  // O_PATH: looks at the file without holding it open for reading or writing
  };
  bool unwritable(Watched& file);

  std::array<Watched, 3> files_;  // database, -wal, -shm
};

enum class DataFileCheck {
  Flags,               // immutable or append-only
  FlagsAndPermission,  // or without the user's write permission
};

// The same look at the files now at `database_path` and its companions' paths (for
// wording a refusal after the fact), each file looked at once; with
// FlagsAndPermission a file the user may not write counts too. Missing files never count.
std::optional<std::string> first_unwritable_data_file(const std::string& database_path,
                                                      DataFileCheck check = DataFileCheck::Flags);

}  // namespace quelmora
