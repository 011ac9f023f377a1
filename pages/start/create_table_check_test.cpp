/*
 * Table-driven checks of count_column_definitions and contains_id_primary_key: each case pairs a
 * statement with its expected column count or id-key verdict, and a mismatch is reported together
 * with the statement that caused it.
 */
#include "pages/start/create_table_check.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pages::contains_id_primary_key;
using pages::count_column_definitions;

// "CREATE TABLE t(c1, c2, ..., cn)".
std::string plain_columns(int n) {
  std::string sql = "CREATE TABLE t(";
  // For n = 2 this appends "c1 TEXT" and then ", c2 TEXT", giving CREATE TABLE t(c1 TEXT, c2
  // TEXT); the 20- and 21-column cases use it to check counts on either side of twenty.
  for (int i = 1; i <= n; ++i) sql += (i > 1 ? ", c" : "c") + std::to_string(i) + " TEXT";
  return sql + ")";
}

TEST(CreateTableCheckTest, CountsColumnDefinitions) {
  // The cases cover nested commas, table constraints in any letter case, names that only resemble
  // constraint words, quoted and commented text, a second statement, unclosed lists and comments,
  // an AS query, and empty or unrelated text.
  struct Case {
    std::string sql;
    int columns;
  } cases[] = {
      {"CREATE TABLE users(id integer primary key autoincrement, username varchar(20) NOT NULL, "
       "hashed_passwd TEXT NOT NULL);",
       3},
      {"CREATE TABLE t(a varchar(20), b DECIMAL(10, 2))", 2},
      {"CREATE TABLE t(a DEFAULT (1,2), b)", 2},
      {"CREATE TABLE t(a INTEGER CHECK(a IN (1,2,3)), b)", 2},
      {"CREATE TABLE t(a, b, PRIMARY KEY(a,b))", 2},
      {"CREATE TABLE t(a, b, UNIQUE(a, b), CHECK(a > b), FOREIGN KEY(a) REFERENCES u(x, y), "
       "CONSTRAINT c1 UNIQUE(b))",
       2},
      {"create table t(a, primary key (a), unique (a))", 1},
      {"CREATE TABLE t(a TEXT DEFAULT 'x,y', \"c,d\" INT, [e,f] INT, `g,h` INT)", 4},
      {"CREATE TABLE t(a DEFAULT 'it''s, (here', b DEFAULT \"q\"\",\")", 2},
      {"CREATE TABLE t(\"primary\" INT, [unique] INT, `check` INT, check_flag INT, constraints INT)", 5},
      {"CREATE TABLE t(a, -- b, c\n d /* e, f */)", 2},
      {"CREATE TABLE t /* (a, b, c) */ (x)", 1},
      {"CREATE TABLE \"a(b,c\"(x, y)", 2},
      {"CREATE TABLE t(a, b) ; INSERT INTO u VALUES (1, 2, 3)", 2},
      {"CREATE TABLE t(a, b", 2},
      {"CREATE TABLE t(a, /* open comment, b", 1},
      {"CREATE TABLE t()", 0},
      {"CREATE TABLE t AS SELECT count(a), b FROM u", 0},
      {"DROP TABLE t", 0},
      {"", 0},
      {plain_columns(20), 20},
      {plain_columns(21), 21},
  };
  // One EXPECT covers every case, so streaming c.sql into it is the only way to tell which
  // statement failed.
  for (const Case& c : cases) EXPECT_EQ(count_column_definitions(c.sql), c.columns) << c.sql;
}

TEST(CreateTableCheckTest, FindsTheIdKeyWordsInAnyCase) {
  // Matches include mixed case, a name that merely ends in id, a comment, and the Kelvin sign
  // standing in for k; a double blank, a tab, another type name or a missing key must not match,
  // because the search wants the exact words with single blanks.
  struct Case {
    std::string sql;
    bool found;
  } cases[] = {
      {"CREATE TABLE t(id integer primary key autoincrement)", true},
      {"CREATE TABLE t(ID INTEGER PRIMARY KEY)", true},
      {"CREATE TABLE t(userid Integer Primary Key)", true},
      {"SELECT 1 -- id integer primary key", true},
      {"CREATE TABLE t(id integer primary \xE2\x84\xAA" "ey)", true},  // Kelvin sign K
      {"CREATE TABLE t(id  integer primary key)", false},
      {"CREATE TABLE t(id int primary key)", false},
      {"CREATE TABLE t(id integer\tprimary key)", false},
      {"CREATE TABLE t(id integer primary)", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(contains_id_primary_key(c.sql), c.found) << c.sql;
}

}  // namespace
