/*
 * Implements the two scope guards. Each holds a connection and a committed flag, and each
 * destructor rolls back quietly unless the flag is set.
 */
#include "db/transaction.h"

namespace db {
namespace {

// Rolls back what is open on `c`, swallowing any failure.
void quiet_rollback(Connection& c) noexcept {
  try {
    c.rollback();
  } catch (...) {
  }
}

}  // namespace

Transaction::Transaction(Connection& c, Mode mode) : connection_(c) {
  connection_.execute(mode == Mode::immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
  if (!committed_) quiet_rollback(connection_);
}

void Transaction::commit() {
  connection_.commit();
  // The flag is set only after commit returns, so a COMMIT that throws leaves it false and the
  // destructor rolls back.
  committed_ = true;
}

CommitOrRollback::CommitOrRollback(Connection& c) : connection_(c) {}

CommitOrRollback::~CommitOrRollback() {
  if (!committed_) quiet_rollback(connection_);
}

void CommitOrRollback::commit() {
  connection_.commit();
  committed_ = true;
}

}  // namespace db
