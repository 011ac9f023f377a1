// Two kinds of transaction scope on a connection.  Neither closes it.
//
// Transaction begins a real transaction when it is made, so everything the
// block runs, schema statements included, commits or rolls back together.
//
// CommitOrRollback opens nothing: it answers for the transaction that the
// connection opened by itself before the block's first change (see
// Connection).  A schema statement that ran before any change is durable at
// once, whatever happens later in the block.
#pragma once

#include "db/connection.h"

namespace db {

class Transaction {
 public:
  enum class Mode { deferred, immediate };

  // Runs BEGIN (or BEGIN IMMEDIATE) on `c`, which must outlive this scope
  // and have no transaction open.  Throws OperationalError when SQLite
  // refuses (a lock for IMMEDIATE, a transaction already open).
  explicit Transaction(Connection& c, Mode mode = Mode::deferred);
  // Rolls back unless commit() succeeded; rollback errors are swallowed,
  // since this runs while another failure is on its way.
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Commits everything since the BEGIN.  Throws when the COMMIT fails; the
  // destructor then rolls back.
  void commit();

 private:
  Connection& connection_;
  bool committed_ = false;
};

class CommitOrRollback {
 public:
  // Watches `c`, which must outlive this scope.
  explicit CommitOrRollback(Connection& c);
  // Rolls back when commit() was not reached or failed; rollback errors are
  // swallowed.
  ~CommitOrRollback();
  CommitOrRollback(const CommitOrRollback&) = delete;
  CommitOrRollback& operator=(const CommitOrRollback&) = delete;

  // Commits the connection's open transaction (nothing when none is open).
  void commit();

 private:
  Connection& connection_;
  bool committed_ = false;
};

}  // namespace db
