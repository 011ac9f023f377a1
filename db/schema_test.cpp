#include "db/schema.h"

#include <gtest/gtest.h>

#include "db/error.h"

namespace db {
namespace {

TEST(Schema, TableNamesInSchemaOrderWithoutViewsOrIndexes) {
  Connection c(":memory:");
  c.execute("CREATE TABLE \"b b\"(x)");
  c.execute("CREATE TABLE a(x)");
  c.execute("CREATE INDEX ia ON a(x)");
  c.execute("CREATE VIEW v AS SELECT * FROM a");
  EXPECT_EQ(table_names(c), (std::vector<std::string>{"b b", "a"}));
}

TEST(Schema, NewestRowsComeHighestRowidFirst) {
  Connection c(":memory:");
  // The table's name holds a double quote, written doubled here, so newest_rows_sql must double it
  // again to reach the same table.
  c.execute("CREATE TABLE \"se\"\"lect\"(x)");
  // Seven rows with rowids 1 to 7; descending with LIMIT 3 gives 7, 6, 5.
  for (int i = 1; i <= 7; ++i) c.execute("INSERT INTO \"se\"\"lect\" VALUES (?)", {Value{std::int64_t{i}}});
  EXPECT_EQ(c.execute(newest_rows_sql("se\"lect", 3)).fetchall(),
            (std::vector<Row>{{std::int64_t{7}}, {std::int64_t{6}}, {std::int64_t{5}}}));
}

TEST(Schema, ResultColumnsOfAnEmptyTableAndOfAMissingOne) {
  Connection c(":memory:");
  // order is a keyword; quoted it is a valid column name and comes back unquoted.
  c.execute("CREATE TABLE t(\"a b\", \"order\", c)");
  EXPECT_EQ(result_columns(c, "t"), (std::vector<std::string>{"a b", "order", "c"}));
  EXPECT_THROW(result_columns(c, "missing"), OperationalError);
}

TEST(Schema, TableInfoAsTypedRows) {
  Connection c(":memory:");
  c.execute("CREATE TABLE t(a INTEGER NOT NULL, b, c TEXT DEFAULT 'x', PRIMARY KEY (c, a))");
  const std::vector<ColumnInfo> info = table_info(c, "t");
  ASSERT_EQ(info.size(), 3u);
  EXPECT_EQ(info[0].name, "a");
  EXPECT_EQ(info[0].type, "INTEGER");
  EXPECT_TRUE(info[0].notnull);
  EXPECT_TRUE(is_null(info[0].dflt_value));
  // PRIMARY KEY (c, a) puts c first, so a gets pk 2 and c gets pk 1, whatever the column order.
  EXPECT_EQ(info[0].pk, 2);
  EXPECT_EQ(info[1].type, "");
  EXPECT_FALSE(info[1].notnull);
  EXPECT_EQ(info[1].pk, 0);
  // The default is reported as its SQL text, quotes included.
  EXPECT_EQ(info[2].dflt_value, Value{std::string("'x'")});
  EXPECT_EQ(info[2].pk, 1);
  EXPECT_TRUE(table_info(c, "missing").empty());
}

}  // namespace
}  // namespace db
