/*
 * Tests both transaction scopes, mostly on database files in a TestFolder. What was committed is
 * judged through a second, fresh connection, which sees only committed data. The CommitOrRollback
 * cases are a commit, a rollback on an exception after which the connection still works, and a
 * block with no changes. The Transaction cases are schema changes rolled back, schema and rows
 * committed together, the IMMEDIATE write lock, and a BEGIN refused inside an open transaction.
 */
#include "db/transaction.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "db/error.h"
#include "db/test_folder.h"

namespace db {
namespace {

// The values of column x of table t, seen by a fresh connection to `path`.
std::vector<Row> committed_rows(const std::string& path) {
  // This separate connection cannot see anything still uncommitted on the test's own connection.
  Connection other(path);
  return other.execute("SELECT x FROM t ORDER BY x").fetchall();
}

TEST(CommitOrRollback, CommitsAtTheEndOfTheBlock) {
  TestFolder dir;
  const std::string path = dir.file("t.db");
  Connection conn(path);
  conn.execute("CREATE TABLE t(x)");
  {
    CommitOrRollback tx(conn);
    conn.execute("INSERT INTO t VALUES (1)");
    tx.commit();
  }
  // After commit no transaction, implicit or explicit, is left open.
  EXPECT_FALSE(conn.in_transaction());
  EXPECT_EQ(committed_rows(path), (std::vector<Row>{{std::int64_t{1}}}));
}

TEST(CommitOrRollback, FailureLeavingTheBlockRollsBackButKeepsTheConnection) {
  TestFolder dir;
  const std::string path = dir.file("t.db");
  Connection conn(path);
  try {
    CommitOrRollback tx(conn);
    conn.execute("CREATE TABLE t(x)");  // before any insert: durable at once
    conn.execute("INSERT INTO t VALUES (1)");
    conn.execute("CREATE TABLE u(y)");
    throw std::runtime_error("stop");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(conn.in_transaction());
  // An empty result rather than an error shows that table t survived, since its CREATE ran before
  // any change, while the insert of 1 was rolled back.
  EXPECT_TRUE(committed_rows(path).empty());
  // Table u was created after the insert, inside the implicit transaction, so it was rolled back
  // along with the insert.
  EXPECT_TRUE(conn.execute("SELECT name FROM sqlite_master WHERE name = 'u'").fetchall().empty());
  // The connection still works after the scope.
  {
    CommitOrRollback tx(conn);
    conn.execute("INSERT INTO t VALUES (2)");
    tx.commit();
  }
  EXPECT_EQ(committed_rows(path), (std::vector<Row>{{std::int64_t{2}}}));
}

TEST(CommitOrRollback, BlockWithoutChangesCommitsNothing) {
  Connection conn(":memory:");
  CommitOrRollback tx(conn);
  conn.execute("SELECT 1");
  // With only a SELECT run, no transaction is open, and commit must still not throw.
  EXPECT_NO_THROW(tx.commit());
  EXPECT_FALSE(conn.in_transaction());
}

// The names of the tables in the file at `path`, seen by a fresh connection.
std::vector<Row> table_names(const std::string& path) {
  Connection other(path);
  return other.execute("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name").fetchall();
}

TEST(Transaction, SchemaStatementsRollBackWithTheBlock) {
  TestFolder dir;
  const std::string path = dir.file("t.db");
  Connection conn(path);
  conn.execute("CREATE TABLE t(x)");
  conn.execute("INSERT INTO t VALUES (1)");
  conn.commit();
  try {
    Transaction tx(conn);
    // The table swap runs inside the explicit BEGIN, so the rollback restores the original t and
    // its single row.
    conn.execute("CREATE TABLE t_new(x)");  // a schema statement before any change
    conn.execute("DROP TABLE t");
    conn.execute("ALTER TABLE t_new RENAME TO t");
    throw std::runtime_error("stop");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(conn.in_transaction());
  EXPECT_EQ(table_names(path), (std::vector<Row>{{std::string("t")}}));
  EXPECT_EQ(committed_rows(path), (std::vector<Row>{{std::int64_t{1}}}));
}

TEST(Transaction, CommitMakesSchemaAndRowsDurableTogether) {
  TestFolder dir;
  const std::string path = dir.file("t.db");
  Connection conn(path);
  {
    Transaction tx(conn);
    // Unlike the implicit transaction, Transaction has one open before any statement runs.
    EXPECT_TRUE(conn.in_transaction());
    conn.execute("CREATE TABLE t(x)");
    conn.execute("INSERT INTO t VALUES (3)");
    tx.commit();
  }
  EXPECT_FALSE(conn.in_transaction());
  EXPECT_EQ(committed_rows(path), (std::vector<Row>{{std::int64_t{3}}}));
}

TEST(Transaction, ImmediateTakesTheWriteLockAtOnce) {
  TestFolder dir;
  const std::string path = dir.file("t.db");
  Connection conn(path);
  conn.execute("CREATE TABLE t(x)");
  // tx lives to the end of the test, so it holds the write lock while the second connection tries
  // to take it.
  Transaction tx(conn, Transaction::Mode::immediate);
  Connection other(path);
  // With the busy timeout at 0, the second BEGIN IMMEDIATE fails at once with SQLITE_BUSY instead
  // of waiting for the lock.
  other.execute("PRAGMA busy_timeout = 0");
  try {
    Transaction second(other, Transaction::Mode::immediate);
    FAIL() << "a second writer got the lock";
  } catch (const OperationalError& e) {
    // Only the low byte is compared, so an extended busy code also passes.
    EXPECT_EQ(e.code() & 0xff, SQLITE_BUSY);
  }
}

TEST(Transaction, BeginInsideAnOpenTransactionIsRefusedAndLeavesItOpen) {
  Connection conn(":memory:");
  conn.execute("CREATE TABLE t(x)");
  conn.execute("INSERT INTO t VALUES (1)");  // opens the implicit transaction
  // The constructor throws, so no Transaction destructor runs, and no rollback closes the
  // transaction that the insert opened.
  EXPECT_THROW(Transaction tx(conn), OperationalError);
  EXPECT_TRUE(conn.in_transaction());
}

}  // namespace
}  // namespace db
