// One open SQLite database connection.  It runs statements in autocommit
// mode, except that an INSERT, UPDATE, DELETE or REPLACE first opens a
// deferred transaction when none is open; that transaction then takes in
// every later statement, schema changes included, until commit or rollback.
#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "db/cursor.h"
#include "db/statement.h"
#include "db/value.h"

namespace db {

class Connection {
 public:
  // Opens `path` read-write, creating the file when it is missing (":memory:"
  // gives a private in-memory database).  The connection waits up to two
  // seconds on a locked database and reads double-quoted words that name no
  // column as text literals.  Only the thread that opens a connection may
  // use it (and its statements).  Throws OperationalError when it cannot
  // open.
  explicit Connection(const std::string& path);
  // Closes the connection; an open transaction is rolled back.
  ~Connection();
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Prepares the one statement in `sql`, without running anything.  Throws
  // DatabaseError (code -1) when more than blanks and comments follow it,
  // and the SQLite failure class when it does not compile.
  Statement prepare(std::string_view sql);

  // Prepares `sql`, binds `params`, opens the transaction a DML statement
  // needs and takes the first step, so the statement has taken effect (or
  // its first row is ready) when the cursor comes back.
  Cursor execute(std::string_view sql, const std::vector<Value>& params = {});

  // Runs prepared statement `st` once more to its end with `params` bound,
  // opening the transaction a DML statement needs.
  void run(Statement& st, const std::vector<Value>& params);

  // The same with texts bound without copying them (see
  // Statement::bind_texts_in_place); they need to stay valid only during
  // the call: `st` is reset with its bindings cleared however it ends.
  void run_texts(Statement& st, const std::vector<std::string_view>& texts);

  // Commit or roll back the open transaction; nothing happens when none is.
  void commit();
  void rollback();

  // True while a transaction is open.
  bool in_transaction() const;


 private:
  // Runs the fixed statement `sql` to its end.
  void exec(const char* sql);

  // Opens a deferred transaction before `st` when it is DML and none is open.
  void begin_for(const Statement& st);

  sqlite3* db_;
};

}  // namespace db
