#include "db/transaction.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "db/test_folder.h"

namespace db {
namespace {

// The values of column x of table t, seen by a fresh connection to `path`.
std::vector<Row> committed_rows(const std::string& path) {
  Connection other(path);
  return other.execute("SELECT x FROM t ORDER BY x").fetchall();
}

TEST(Transaction, CommitsAtTheEndOfTheBlock) {
  TestFolder dir;
  const std::string path = dir.file("t.db");
  Connection conn(path);
  conn.execute("CREATE TABLE t(x)");
  {
    Transaction tx(conn);
    conn.execute("INSERT INTO t VALUES (1)");
    tx.commit();
  }
  EXPECT_FALSE(conn.in_transaction());
  EXPECT_EQ(committed_rows(path), (std::vector<Row>{{std::int64_t{1}}}));
}

TEST(Transaction, FailureLeavingTheBlockRollsBackButKeepsTheConnection) {
  TestFolder dir;
  const std::string path = dir.file("t.db");
  Connection conn(path);
  try {
    Transaction tx(conn);
    conn.execute("CREATE TABLE t(x)");  // before any insert: durable at once
    conn.execute("INSERT INTO t VALUES (1)");
    conn.execute("CREATE TABLE u(y)");
    throw std::runtime_error("stop");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(conn.in_transaction());
  EXPECT_TRUE(committed_rows(path).empty());
  EXPECT_TRUE(conn.execute("SELECT name FROM sqlite_master WHERE name = 'u'").fetchall().empty());
  // The connection still works after the scope.
  {
    Transaction tx(conn);
    conn.execute("INSERT INTO t VALUES (2)");
    tx.commit();
  }
  EXPECT_EQ(committed_rows(path), (std::vector<Row>{{std::int64_t{2}}}));
}

TEST(Transaction, BlockWithoutChangesCommitsNothing) {
  Connection conn(":memory:");
  Transaction tx(conn);
  conn.execute("SELECT 1");
  EXPECT_NO_THROW(tx.commit());
  EXPECT_FALSE(conn.in_transaction());
}

}  // namespace
}  // namespace db
