// Turning an SQLite result code into the matching exception.  Internal to the
// SQLite layer: callers outside db/ only see DatabaseError and
// OperationalError.
#pragma once

#include <sqlite3.h>

#include <string>

namespace db {

// True when the primary part of result code `rc` marks an operational
// failure (the state of the database or statement, not the data).
bool is_operational_code(int rc);

// Throws OperationalError or DatabaseError, as is_operational_code(rc) says,
// with `message` as its text and `rc` as its code.
[[noreturn]] void throw_error(std::string message, int rc);

// Throws for failure `rc` of connection `db`, with the connection's own
// message (sqlite3_errmsg), or SQLite's text for the code when db is null.
[[noreturn]] void throw_error(sqlite3* db, int rc);

}  // namespace db
