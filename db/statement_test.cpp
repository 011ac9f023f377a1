/*
 * Tests statements through the connection: each value kind should survive binding and reading
 * back, a wrong number of bindings is refused with a fixed message, column names come from a
 * result with no rows, and stored text that is not UTF-8 fails when read. Rows are read in two
 * ways. fetchone copies each row out. next and value view it in place, and to_value copies a
 * viewed value while it is still valid. The last test checks that is_dml goes by the statement's
 * first keyword.
 */
#include "db/statement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/error.h"

namespace db {
namespace {

TEST(Statement, BoundValuesComeBackWithTheirTypes) {
  Connection conn(":memory:");
  conn.execute("CREATE TABLE t(a, b, c, d, e, f, g, h)");
  // The values cover the edge cases of each kind: the smallest int64, a negative zero, text with
  // both quote marks and non-ASCII letters, empty text, a blob holding a zero byte and a 0xff
  // byte, and an empty blob.
  const Row values = {Null{},
                      std::numeric_limits<std::int64_t>::min(),
                      -0.0,
                      2.5,
                      std::string("日本語 'x' \"y\""),
                      std::string(),
                      Blob{std::string("\0\xff" "a", 3)},
                      Blob{}};
  conn.execute("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?, ?)", values);
  Cursor cur = conn.execute("SELECT * FROM t");
  EXPECT_EQ(cur.fetchone(), values);
  // A second fetchone after the only row gives something that tests false.
  EXPECT_FALSE(cur.fetchone());
  // Read in place, the row shows the same values.
  conn.execute("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?, ?)", values);
  Cursor views = conn.execute("SELECT * FROM t");
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(views.next());
    Row seen;
    // Each view is copied with to_value before the next call to next(), because a view of SQLite's
    // current row is valid only until the statement steps again.
    for (int i = 0; i < views.column_count(); ++i) seen.push_back(to_value(views.value(i)));
    EXPECT_EQ(seen, values);
  }
  EXPECT_FALSE(views.next());
  // The empty string is stored as text and the empty blob as a blob of length 0, so neither
  // becomes NULL on the way in.
  EXPECT_EQ(conn.execute("SELECT typeof(f), typeof(h), length(h) FROM t").fetchone(),
            (Row{std::string("text"), std::string("blob"), std::int64_t{0}}));
}

TEST(Statement, WrongNumberOfValuesIsRefused) {
  Connection conn(":memory:");
  try {
    // Three values are given for two placeholders, so binding must be refused before anything
    // runs.
    conn.execute("SELECT ?, ?", {std::int64_t{1}, std::int64_t{2}, std::int64_t{3}});
    FAIL() << "no error";
  } catch (const DatabaseError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Incorrect number of bindings supplied. The current statement uses 2, and "
              "there are 3 supplied.");
    EXPECT_EQ(e.code(), -1);
  }
}

TEST(Statement, ColumnNamesOfAnEmptyTable) {
  Connection conn(":memory:");
  // The identifiers are quoted: one holds a space and one a doubled quote. column_names must give
  // them unquoted, with the doubled quote turned into a single one.
  conn.execute("CREATE TABLE \"a b\"(\"x y\", \"q\"\"r\", 日付)");
  const std::vector<std::string> names = {"x y", "q\"r", "日付"};
  // prepare alone reports the names, so they do not depend on stepping or on there being any row.
  EXPECT_EQ(conn.prepare("SELECT * FROM \"a b\"").column_names(), names);
  Cursor cur = conn.execute("SELECT * FROM \"a b\"");
  EXPECT_EQ(cur.column_names(), names);
  EXPECT_TRUE(cur.fetchall().empty());
}

TEST(Statement, TextThatIsNotUtf8FailsOnRead) {
  Connection conn(":memory:");
  conn.execute("CREATE TABLE t(x)");
  conn.execute("INSERT INTO t VALUES (CAST(x'ff61' AS TEXT))");
  Cursor cur = conn.execute("SELECT x AS col FROM t");
  try {
    cur.fetchone();
    FAIL() << "no error";
  } catch (const OperationalError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Could not decode to UTF-8 column 'col' with text '\xEF\xBF\xBD" "a'");
    EXPECT_EQ(e.code(), -1);
  }
  // Read in place, it fails the same way, and a failed row fails again.
  Cursor views = conn.execute("SELECT x AS col FROM t");
  ASSERT_TRUE(views.next());
  // Reading the same bad value twice throws both times, so a failed read leaves nothing cached as
  // good.
  EXPECT_THROW(views.value(0), OperationalError);
  EXPECT_THROW(views.value(0), OperationalError);
  // The first cursor's row failed earlier, and fetching from it again fails again rather than
  // skipping the row.
  EXPECT_THROW(cur.fetchone(), OperationalError);
}

TEST(Statement, IsDmlFollowsTheFirstKeyword) {
  Connection conn(":memory:");
  conn.execute("CREATE TABLE t(x)");
  // A leading SQL comment is passed over, and REPLACE counts as a data change.
  EXPECT_TRUE(conn.prepare("-- add\n REPLACE INTO t VALUES (1)").is_dml());
  EXPECT_FALSE(conn.prepare("SELECT * FROM t").is_dml());
}

}  // namespace
}  // namespace db
