#include "db/connection.h"

#include <climits>
#include <system_error>
#include <utility>

#include "db/error.h"
#include "db/sql_scan.h"
#include "db/throw_error.h"
#include "platform/platform.h"

namespace db {
namespace {

// Opens `path` read-write-create; throws OperationalError with SQLite's
// message when that fails (or the path holds a NUL character).  A
// connection is only ever used by the thread that made it, so SQLite need
// not lock it on every call (reading a row's columns would otherwise take
// and release a mutex per value).
sqlite3* open_database(const std::string& path) {
  // SQLite would open the file named by the part before the NUL.
  if (platform::holds_nul(path)) throw_error(sqlite3_errstr(SQLITE_CANTOPEN), SQLITE_CANTOPEN);
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) return db;
  const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const int code = db != nullptr ? sqlite3_extended_errcode(db) : rc;
  sqlite3_close_v2(db);
  throw_error(message, code);
}

// Applies the settings every connection shares; throws on failure.
void configure(sqlite3* db) {
  sqlite3_extended_result_codes(db, 1);
  int rc = sqlite3_busy_timeout(db, 2000);
  // Double-quoted words that name no column read as text literals, also on
  // builds where that is not the default.
  for (int option : {SQLITE_DBCONFIG_DQS_DML, SQLITE_DBCONFIG_DQS_DDL}) {
    if (rc == SQLITE_OK) rc = sqlite3_db_config(db, option, 1, static_cast<int*>(nullptr));
  }
  if (rc != SQLITE_OK) throw_error(db, rc);
}

// Removes a rollback journal that a writer killed before it first synced
// it left beside the database.  Such a journal is "cold": its header is
// still zero, the database file was never touched, and SQLite ignores it,
// but it would stay on disk until the next change.  Under a write lock no
// other connection can be writing a journal, and taking the lock has
// already rolled back and removed a hot one, so a journal still there is
// such a leftover.  Never waits for a lock and never fails: a database that
// is busy, read-only or not a file keeps whatever is there.
void remove_cold_journal(sqlite3* db) {
  const char* name = sqlite3_db_filename(db, "main");
  if (name == nullptr || *name == '\0') return;
  const char* journal = sqlite3_filename_journal(name);
  if (journal == nullptr || !platform::path_exists(journal)) return;
  sqlite3_busy_timeout(db, 0);
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
    if (platform::path_exists(journal)) {
      try {
        platform::delete_file(journal);
      } catch (const std::system_error&) {
        // Left for SQLite to reuse with the next change.
      }
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

}  // namespace

Connection::Connection(const std::string& path) : db_(open_database(path)) {
  try {
    remove_cold_journal(db_);
    configure(db_);
  } catch (...) {
    sqlite3_close_v2(db_);
    throw;
  }
}

Connection::~Connection() { sqlite3_close_v2(db_); }

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    sqlite3_close_v2(db_);
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

Statement Connection::prepare(std::string_view sql) {
  if (sql.size() >= static_cast<std::size_t>(INT_MAX)) throw_error(nullptr, SQLITE_TOOBIG);
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &raw, &tail);
  if (rc != SQLITE_OK) throw_error(db_, rc);
  Statement st(raw);
  const std::size_t used = tail == nullptr ? sql.size() : static_cast<std::size_t>(tail - sql.data());
  if (!only_blanks_and_comments(sql.substr(used))) {
    throw DatabaseError("You can only execute one statement at a time.", -1);
  }
  return st;
}

Cursor Connection::execute(std::string_view sql, const std::vector<Value>& params) {
  Statement st = prepare(sql);
  st.bind_all(params);
  begin_for(st);
  const bool has_row = st.step();
  return Cursor(std::move(st), has_row);
}

void Connection::run(Statement& st, const std::vector<Value>& params) {
  st.reset();
  st.bind_all(params);
  begin_for(st);
  while (st.step()) {
  }
}

void Connection::run_texts(Statement& st, const std::vector<std::string_view>& texts) {
  st.rewind();
  // No binding may point at the texts once the call is over.
  struct Rewind {
    Statement& st;
    ~Rewind() { st.reset(); }
  } rewind{st};
  st.bind_texts_in_place(texts);
  begin_for(st);
  while (st.step()) {
  }
}

void Connection::commit() {
  if (in_transaction()) exec("COMMIT");
}

void Connection::rollback() {
  if (in_transaction()) exec("ROLLBACK");
}

bool Connection::in_transaction() const { return sqlite3_get_autocommit(db_) == 0; }

void Connection::exec(const char* sql) {
  Statement st = prepare(sql);
  while (st.step()) {
  }
}

void Connection::begin_for(const Statement& st) {
  if (st.is_dml() && !in_transaction()) exec("BEGIN");
}

}  // namespace db
