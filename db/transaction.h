// A block that works as one transaction on a connection: it commits when the
// block reaches its commit() call and rolls back when a failure leaves the
// block first.  It does not open the transaction (the connection does that
// before its first change) and does not close the connection.
#pragma once

#include "db/connection.h"

namespace db {

class Transaction {
 public:
  // Watches `c`, which must outlive this scope.
  explicit Transaction(Connection& c);
  // Rolls back when commit() was not reached or failed; rollback errors are
  // swallowed, since this runs while another failure is on its way.
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Commits the connection's open transaction (nothing when none is open).
  void commit();

 private:
  Connection& connection_;
  bool committed_ = false;
};

}  // namespace db
