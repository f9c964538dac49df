/*
 * Readies the data folder for use, narrowing access to the database files and clearing temporary
 * files left behind.
 */
#include "store/data_files.h"

#include "platform/files.h"
#include "platform/private_files.h"
#include "util/utf8.h"

namespace quelmora {

void make_database_files_private(const std::filesystem::path& database) {
  const std::string path = database.string();
  // For an empty path or ":memory:" SQLite opens a database that leaves no lasting file, so
  // nothing may be created under that name.
  if (path.empty() || path.find('\0') != std::string::npos || find_utf8_fault(path) || path.starts_with("file:") ||
      path == ":memory:") {
    return;
  }
  if (!create_private_file(database)) remove_shared_access(database);
  for (const char* companion : {"-wal", "-shm", "-journal"}) remove_shared_access(path + companion);
}

void remove_unfinished_writes(const std::filesystem::path& data_dir) {
  (void)remove_leftover_temporary_files(data_dir / kAttachmentsFolderName);
  (void)remove_leftover_temporary_files(data_dir);
}

}  // namespace quelmora
