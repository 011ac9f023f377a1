#include "db/transaction.h"

namespace db {

Transaction::Transaction(Connection& c) : connection_(c) {}

Transaction::~Transaction() {
  if (committed_) return;
  try {
    connection_.rollback();
  } catch (...) {
  }
}

void Transaction::commit() {
  connection_.commit();
  committed_ = true;
}

}  // namespace db
