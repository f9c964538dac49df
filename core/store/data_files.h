#pragma once
// The names of the files the program keeps in its data folder. The core and the shell
// both work on them, so they are named once, here.

#include <array>
#include <filesystem>
#include <string_view>

namespace quelmora {

inline constexpr char kAttachmentsFolderName[] = "attachments";
// The one-copy guard's lock, held by the shell for the program's whole life.
inline constexpr char kInstanceLockFileName[] = "quelmora.lock";

// Every file of the data folder that the running program holds open or that SQLite
// reads at the next start: replacing any of them from outside corrupts the database or
// switches the one-copy guard off.
inline constexpr std::array<std::string_view, 5> kOwnDataFileNames{
    "quelmora.db", "quelmora.db-wal", "quelmora.db-shm", "quelmora.db-journal", kInstanceLockFileName};

// Makes the database at `database` and SQLite's files beside it the user's alone: an
// absent database is created empty with that mode before SQLite opens it (SQLite gives
// the -wal, -shm and -journal files it adds the database's own mode), and existing ones
// from earlier versions lose the group's and others' access. A path that SQLite would not
// open as that file (with a NUL byte, not UTF-8, a URI) is left to SQLite to refuse.
void make_database_files_private(const std::filesystem::path& database);

// Removes what copies and exports into the data folder were still writing when the
// program was killed (their temporary files, in the data folder and its attachments
// folder). Only for the copy that holds the folder, before any command runs.
void remove_unfinished_writes(const std::filesystem::path& data_dir);

}  // namespace quelmora
