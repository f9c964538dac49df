#pragma once

#include <filesystem>

#include "store/connection.h"

namespace quelmora {

// Opens (creating when absent) the planner's database file and brings its schema up to
// date. A connection whose set-up fails is closed before the error is answered.
DbResult<Connection> open_database(const std::filesystem::path& path);
// The same for a database the program has open already, never creating one: with
// nothing at `path` it fails.
DbResult<Connection> open_database_again(const std::filesystem::path& path);

// Creates the tables and indexes, then runs the tolerant migrations; only the schema
// batch can fail it.
DbStatus migrate(Connection& conn);

}  // namespace quelmora
