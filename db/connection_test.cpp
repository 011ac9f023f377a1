/*
 * Exercises Connection through its public calls: how SQLite failures split between DatabaseError
 * and OperationalError, the refusal of text holding a second statement, when a transaction opens
 * and how commit, rollback and closing end it, what opening does with a journal file left beside
 * the database, and prepared inserts repeated with run and run_texts. Each test opens its own
 * connection, in memory or on a file inside a TestFolder, so tests share no state. failure_of
 * records what an action threw so assertions can compare class, message and code, and table_names
 * shows which tables survived.
 */
#include "db/connection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "db/error.h"
#include "db/test_folder.h"

namespace db {
namespace {

// What a failing action threw: its class, message and code.
struct Failure {
  // True for any DatabaseError caught, OperationalError included; stays false when the action
  // returns normally.
  bool database = false;
  // True only for OperationalError, so database && !operational singles out a plain DatabaseError.
  bool operational = false;
  std::string message;
  int code = 0;
};

// Runs `action` and records what it threw; a Failure with all defaults means it threw nothing, and
// any other exception type passes straight through and fails the test.
Failure failure_of(const std::function<void()>& action) {
  Failure f;
  try {
    action();
  } catch (const OperationalError& e) {
    // This handler must come first: OperationalError derives from DatabaseError, so in the other
    // order every failure would be recorded as non-operational.
    f = {true, true, e.what(), e.code()};
  } catch (const DatabaseError& e) {
    f = {true, false, e.what(), e.code()};
  }
  return f;
}

// The names of the tables in the database of `c`, in name order.
std::vector<Row> table_names(Connection& c) {
  // Ordered by name so comparisons do not depend on creation order; each name comes back as a
  // one-column Row, which lets tests compare whole vectors.
  return c.execute("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name").fetchall();
}

// Syntax errors and missing tables are operational; constraint violations are plain DatabaseError
// and carry SQLite's extended code, not the bare SQLITE_CONSTRAINT.
TEST(Connection, FailuresFallIntoTheirClass) {
  struct Case {
    const char* sql;
    bool operational;
    const char* message;
    int code;
  };
  const Case cases[] = {
      {"SELEC 1", true, "near \"SELEC\": syntax error", SQLITE_ERROR},
      {"SELECT * FROM x", true, "no such table: x", SQLITE_ERROR},
      {"INSERT INTO t VALUES (NULL)", false, "NOT NULL constraint failed: t.a",
       SQLITE_CONSTRAINT_NOTNULL},
      {"INSERT INTO t VALUES (1)", false, "UNIQUE constraint failed: t.a",
       SQLITE_CONSTRAINT_UNIQUE},
  };
  for (const Case& c : cases) {
    // A fresh database per case holding the single row a = 1, so the NULL insert trips NOT NULL
    // and inserting 1 again trips UNIQUE.
    Connection conn(":memory:");
    conn.execute("CREATE TABLE t(a NOT NULL UNIQUE)");
    conn.execute("INSERT INTO t VALUES (1)");
    const Failure f = failure_of([&] { conn.execute(c.sql); });
    EXPECT_TRUE(f.database) << c.sql;
    EXPECT_EQ(f.operational, c.operational) << c.sql;
    EXPECT_EQ(f.message, c.message);
    EXPECT_EQ(f.code, c.code) << c.sql;
  }
}

// Opening succeeds on a file that is not a database; the failure surfaces only when the first
// query reads it, as a plain DatabaseError with SQLITE_NOTADB.
TEST(Connection, FileThatIsNotADatabaseFailsOnFirstQuery) {
  TestFolder dir;
  const std::string path = dir.file("x.db");
  std::ofstream(path) << "just some text, certainly not an SQLite header\n";
  Connection conn(path);
  const Failure f = failure_of([&] { conn.execute("SELECT * FROM sqlite_master"); });
  EXPECT_TRUE(f.database);
  EXPECT_FALSE(f.operational);
  EXPECT_EQ(f.code, SQLITE_NOTADB);
  EXPECT_EQ(f.message, "file is not a database");
}

TEST(Connection, PathInMissingFolderCannotBeOpened) {
  TestFolder dir;
  // The connection is built inside the action, so a throwing constructor is caught like any other
  // failure.
  const Failure f = failure_of([&] { Connection conn(dir.file("missing/x.db")); });
  EXPECT_TRUE(f.operational);
  EXPECT_EQ(f.message, "unable to open database file");
  // Only the low byte is compared: an extended code keeps its primary code in the low 8 bits, so
  // masking with 0xff leaves SQLITE_CANTOPEN.
  EXPECT_EQ(f.code & 0xff, SQLITE_CANTOPEN);
}

// A second statement after the first, even a bare word like x, is refused with the layer's own
// error before anything runs; blanks and comments after the final semicolon do not count as a
// second statement.
TEST(Connection, RefusesASecondStatementBeforeRunningAny) {
  struct Case {
    const char* sql;
    bool accepted;
  };
  const Case cases[] = {
      {"CREATE TABLE a(x); CREATE TABLE b(y)", false},
      {"CREATE TABLE a(x);\n  -- done\n/* trailing */  \t", true},
      {"CREATE TABLE a(x)", true},
      {"CREATE TABLE a(x); x", false},
  };
  for (const Case& c : cases) {
    Connection conn(":memory:");
    const Failure f = failure_of([&] { conn.execute(c.sql); });
    if (c.accepted) {
      EXPECT_FALSE(f.database) << c.sql << ": " << f.message;
      EXPECT_EQ(table_names(conn), (std::vector<Row>{{std::string("a")}}));
    } else {
      EXPECT_TRUE(f.database && !f.operational) << c.sql;
      EXPECT_EQ(f.message, "You can only execute one statement at a time.");
      EXPECT_EQ(f.code, -1);
      // Nothing ran, not even the first CREATE TABLE.
      EXPECT_TRUE(table_names(conn).empty()) << c.sql;
    }
  }
}

// Text that is only a comment gives a cursor with no columns and no rows instead of an error.
TEST(Connection, EmptyTextRunsNothing) {
  Connection conn(":memory:");
  Cursor cur = conn.execute("  -- only a comment\n");
  EXPECT_TRUE(cur.column_names().empty());
  EXPECT_FALSE(cur.fetchone());
}

// CREATE and SELECT leave no transaction open; the INSERT opens one, and the later CREATE TABLE
// runs inside it. Closing without commit therefore drops both the row and table joined, while
// kept, created before any transaction, survives.
TEST(Connection, OnlyDmlOpensATransactionAndItTakesInLaterSchemaChanges) {
  TestFolder dir;
  const std::string path = dir.file("t.db");
  {
    Connection conn(path);
    conn.execute("CREATE TABLE kept(x)");
    EXPECT_FALSE(conn.in_transaction());
    conn.execute("SELECT * FROM kept").fetchall();
    EXPECT_FALSE(conn.in_transaction());
    // The leading comment and lower-case keyword still count as DML.
    conn.execute("  /* c */ insert INTO kept VALUES (1)");
    EXPECT_TRUE(conn.in_transaction());
    conn.execute("CREATE TABLE joined(y)");
    EXPECT_TRUE(conn.in_transaction());
    // Closing without commit rolls the open transaction back.
  }
  Connection conn(path);
  EXPECT_EQ(table_names(conn), (std::vector<Row>{{std::string("kept")}}));
  EXPECT_TRUE(conn.execute("SELECT * FROM kept").fetchall().empty());
}

TEST(Connection, CommitMakesChangesVisibleAndRollbackUndoesThem) {
  TestFolder dir;
  const std::string path = dir.file("t.db");
  Connection conn(path);
  conn.execute("CREATE TABLE t(x)");
  // Nothing open: both do nothing.
  conn.commit();
  conn.rollback();
  EXPECT_FALSE(conn.in_transaction());

  conn.execute("INSERT INTO t VALUES (1)");
  conn.commit();
  EXPECT_FALSE(conn.in_transaction());
  conn.execute("INSERT INTO t VALUES (2)");
  conn.rollback();
  EXPECT_FALSE(conn.in_transaction());

  // A second connection reads the file, so it sees only committed data: the 1, not the rolled-back
  // 2.
  Connection other(path);
  EXPECT_EQ(other.execute("SELECT x FROM t").fetchall(), (std::vector<Row>{{std::int64_t{1}}}));
}

// The table and row are committed and the connection closed before a journal is planted, so
// opening must delete that journal and still read the committed row.
TEST(Connection, OpeningRemovesAColdJournalAKilledWriterLeft) {
  // What a writer killed before its first journal sync leaves: an empty
  // journal, or one whose header is still zero.
  for (const std::string& left : {std::string(), std::string(512, '\0') + "page bytes"}) {
    TestFolder dir;
    const std::string path = dir.file("t.db");
    {
      Connection c(path);
      c.execute("CREATE TABLE t(x)");
      c.execute("INSERT INTO t VALUES (1)");
      c.commit();
    }
    // Binary mode writes the NUL bytes unchanged.
    std::ofstream(path + "-journal", std::ios::binary) << left;
    Connection c(path);
    // The journal's size is printed on failure to tell the two cases apart.
    EXPECT_FALSE(std::filesystem::exists(path + "-journal")) << left.size();
    EXPECT_EQ(c.execute("SELECT x FROM t").fetchall(), (std::vector<Row>{{std::int64_t{1}}}));
  }
}

// A journal belonging to a live write in another connection must survive a second open. The reader
// sees table t, created outside the transaction, but not the uncommitted row.
TEST(Connection, OpeningLeavesTheJournalOfAnOpenWriteAlone) {
  TestFolder dir;
  const std::string path = dir.file("t.db");
  Connection writer(path);
  writer.execute("CREATE TABLE t(x)");
  writer.execute("INSERT INTO t VALUES (1)");
  ASSERT_TRUE(writer.in_transaction());
  ASSERT_TRUE(std::filesystem::exists(path + "-journal"));

  Connection reader(path);
  EXPECT_TRUE(std::filesystem::exists(path + "-journal"));
  EXPECT_EQ(reader.execute("SELECT count(*) FROM t").fetchall(), (std::vector<Row>{{std::int64_t{0}}}));
  writer.rollback();
  EXPECT_EQ(reader.execute("SELECT count(*) FROM t").fetchall(), (std::vector<Row>{{std::int64_t{0}}}));
  // The writer's rollback ends its write and its journal goes with it.
  EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
}

// The first run opens a transaction and each later run joins it; the sum 1 + 2 + 3 = 6 shows the
// one statement ran all three times.
TEST(Connection, RunRepeatsAPreparedInsertInOneTransaction) {
  Connection conn(":memory:");
  conn.execute("CREATE TABLE t(x)");
  Statement insert = conn.prepare("INSERT INTO t VALUES (?)");
  for (std::int64_t i = 1; i <= 3; ++i) conn.run(insert, {i});
  EXPECT_TRUE(conn.in_transaction());
  EXPECT_EQ(conn.execute("SELECT sum(x) FROM t").fetchone(), (Row{std::int64_t{6}}));
}

// run_texts binds the views without copying, so the stored row must already hold the texts when
// the call returns; overwriting the buffer after each call proves that.
TEST(Connection, RunTextsStoresTheTextsAsTheyWereDuringTheCall) {
  Connection conn(":memory:");
  conn.execute("CREATE TABLE t(a, b, c)");
  Statement insert = conn.prepare("INSERT INTO t VALUES (?, ?, ?)");
  std::string buffer = "12,x";
  // A number-like text stays text; a default view (null data) and an empty
  // one are both empty texts, not NULL.
  conn.run_texts(insert, {std::string_view(buffer).substr(0, 2), std::string_view(), std::string_view(buffer).substr(3, 0)});
  EXPECT_TRUE(conn.in_transaction());
  buffer.assign("99,y");  // the reader reuses its buffer for the next row
  conn.run_texts(insert, {std::string_view(buffer).substr(3), std::string_view(buffer), std::string_view("")});
  buffer.assign("zzzz");
  // Row one: "12" kept as text, then two empty texts; row two: "y" from position 3, the whole
  // "99,y", and the empty literal.
  EXPECT_EQ(conn.execute("SELECT a, typeof(a), b, typeof(b), c FROM t ORDER BY rowid").fetchall(),
            (std::vector<Row>{{std::string("12"), std::string("text"), std::string(""), std::string("text"),
                               std::string("")},
                              {std::string("y"), std::string("text"), std::string("99,y"), std::string("text"),
                               std::string("")}}));
}

// The count check throws the layer's own DatabaseError before any transaction opens or any value
// is bound.
TEST(Connection, RunTextsWithTheWrongCountFailsBeforeAnyTransaction) {
  Connection conn(":memory:");
  conn.execute("CREATE TABLE t(a, b)");
  Statement insert = conn.prepare("INSERT INTO t VALUES (?, ?)");
  const Failure f = failure_of([&] { conn.run_texts(insert, {std::string_view("x")}); });
  EXPECT_TRUE(f.database);
  EXPECT_EQ(f.code, -1);
  EXPECT_FALSE(conn.in_transaction());
  // The statement stays usable.
  conn.run_texts(insert, {std::string_view("x"), std::string_view("y")});
  EXPECT_EQ(conn.execute("SELECT count(*) FROM t").fetchone(), (Row{std::int64_t{1}}));
}

// A double-quoted word that names no column falls back to a string literal, both as a function
// argument and in a column DEFAULT.
TEST(Connection, DoubleQuotedWordsWithoutColumnReadAsText) {
  Connection conn(":memory:");
  EXPECT_EQ(conn.execute("SELECT strftime(\"%Y\", '2024-01-02')").fetchone(),
            (Row{std::string("2024")}));
  conn.execute("CREATE TABLE t(d DEFAULT \"none\")");
  conn.execute("INSERT INTO t DEFAULT VALUES");
  EXPECT_EQ(conn.execute("SELECT d FROM t").fetchone(), (Row{std::string("none")}));
}

}  // namespace
}  // namespace db
