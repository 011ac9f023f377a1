/*
 * Checks the DML scan against comments, letter case and look-alikes: a keyword inside a string, a
 * longer word, a table name, a WITH statement whose INSERT comes later, and a keyword inside a
 * comment all read as not DML.
 */
#include "db/sql_scan.h"

#include <gtest/gtest.h>

namespace db {
namespace {

TEST(SqlScan, FindsDmlKeywordBehindBlanksAndComments) {
  struct Case {
    const char* sql;
    bool dml;
  };
  const Case cases[] = {
      {"INSERT INTO t VALUES (1)", true},
      {"  \n\t-- note\n/* block\n comment */ update t SET a = 1", true},
      {"Delete FROM t", true},
      {"rePLACE INTO t VALUES (1)", true},
      {"SELECT 'INSERT'", false},
      {"CREATE TABLE insert_log(x)", false},
      {"INSERTED", false},
      {"WITH q AS (SELECT 1) INSERT INTO t SELECT * FROM q", false},
      {"-- INSERT\nSELECT 1", false},
      {"/* INSERT", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(starts_with_dml_keyword(c.sql), c.dml) << c.sql;
}

TEST(SqlScan, OnlyBlanksAndComments) {
  EXPECT_TRUE(only_blanks_and_comments(""));
  // Every blank the scanner accepts, then an unterminated block comment that swallows the rest.
  EXPECT_TRUE(only_blanks_and_comments(" \r\n\f\t-- end\n/* a */ /* unterminated"));
  EXPECT_TRUE(only_blanks_and_comments("-- no newline at the end"));
  EXPECT_FALSE(only_blanks_and_comments(" ;"));
  EXPECT_FALSE(only_blanks_and_comments("/* a */ x"));
  // A single - starts no comment, so the text has real content.
  EXPECT_FALSE(only_blanks_and_comments("- 1"));
}

}  // namespace
}  // namespace db
