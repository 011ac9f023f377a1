/*
 * Turns SQLite result codes into exceptions. The primary code, the low byte, picks
 * OperationalError or DatabaseError. The overload that takes a connection uses that connection's
 * last message, or SQLite's generic text for the code when the connection is null.
 */
#include "db/throw_error.h"

#include <utility>

#include "db/error.h"

namespace db {

bool is_operational_code(int rc) {
  // Extended codes keep their primary code in the low 8 bits, so masking lets, for example,
  // SQLITE_BUSY_SNAPSHOT match SQLITE_BUSY.
  switch (rc & 0xff) {
    case SQLITE_ERROR:
    case SQLITE_PERM:
    case SQLITE_ABORT:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
    case SQLITE_EMPTY:
    case SQLITE_SCHEMA:
      return true;
    default:
      return false;
  }
}

void throw_error(std::string message, int rc) {
  if (is_operational_code(rc)) throw OperationalError(std::move(message), rc);
  throw DatabaseError(std::move(message), rc);
}

void throw_error(sqlite3* db, int rc) {
  throw_error(std::string(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)), rc);
}

}  // namespace db
