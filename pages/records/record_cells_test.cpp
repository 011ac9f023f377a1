/*
 * Checks the record browser's cell helpers and statement builders against fixed expectations: how
 * a column sorts, how cells read back as keys, how tree item ids carry ROWIDs, which ROWID name is
 * chosen, and the generated SQL run on an in-memory SQLite database. Each sort case is checked in
 * both directions through sorted(), which maps the returned positions back to cell texts so that a
 * case can be written as texts.
 */
#include "pages/records/record_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/connection.h"
#include "db/error.h"
#include "db/schema.h"
#include "pages/records/record_queries.h"

namespace {

using Names = std::vector<std::string>;

Names sorted(const Names& cells, bool descending) {
  Names out;
  for (std::size_t i : pages::sorted_order(cells, descending)) out.push_back(cells[i]);
  return out;
}

TEST(RecordSort, NumbersWhenEveryCellConvertsTextOtherwise) {
  struct Case {
    Names cells, ascending, descending;
  } cases[] = {
      {{"10", "9", "100"}, {"9", "10", "100"}, {"100", "10", "9"}},
      {{"10", "None", "9", "100"}, {"10", "100", "9", "None"}, {"None", "9", "100", "10"}},
      {{" 12 ", "1_000", "1e3x", "3"}, {" 12 ", "1_000", "1e3x", "3"}, {"3", "1e3x", "1_000", " 12 "}},
      {{" 12 ", "1_000", "3", "-2.5"}, {"-2.5", "3", " 12 ", "1_000"}, {"1_000", " 12 ", "3", "-2.5"}},
      {{"１２", "3", "1e1"}, {"3", "1e1", "１２"}, {"１２", "1e1", "3"}},
      {{"0x10", "2"}, {"0x10", "2"}, {"2", "0x10"}},
      {{"1,000", "2"}, {"1,000", "2"}, {"2", "1,000"}},
      {{"2024-01-05", "2023-12-31", "2024-01-10"},
       {"2023-12-31", "2024-01-05", "2024-01-10"},
       {"2024-01-10", "2024-01-05", "2023-12-31"}},
      {{"b", "", "ab", "a", "é", "日本"}, {"", "a", "ab", "b", "é", "日本"}, {"日本", "é", "b", "ab", "a", ""}},
      {{"inf", "-Infinity", "0"}, {"-Infinity", "0", "inf"}, {"inf", "0", "-Infinity"}},
      {{"nan", "1", "-1"}, {"-1", "1", "nan"}, {"nan", "1", "-1"}},
      {{}, {}, {}},
  };
  // A single non-number such as "None", "1e3x", "0x10" or "1,000" sends the whole column to byte
  // order, where "10" < "100" < "9". Once every cell converts, these expectations require
  // parse_number to accept surrounding spaces, "_" separators, full-width digits, exponents and
  // infinities.
  for (const Case& c : cases) {
    EXPECT_EQ(sorted(c.cells, false), c.ascending);
    EXPECT_EQ(sorted(c.cells, true), c.descending);
  }
}

TEST(RecordSort, EqualKeysKeepTheirOrderInBothDirections) {
  // The keys are 1, 2, 1, 2, 1, 2. Descending keeps each group's own order (1, 3, 5 then 0, 2, 4)
  // instead of reversing the ascending result.
  const Names cells = {"1", "2", "1.0", "2.0", "01", "+2"};
  const auto asc = pages::sorted_order(cells, false);
  const auto desc = pages::sorted_order(cells, true);
  EXPECT_EQ(asc, (std::vector<std::size_t>{0, 2, 4, 1, 3, 5}));
  EXPECT_EQ(desc, (std::vector<std::size_t>{1, 3, 5, 0, 2, 4}));
  // Texts behave the same way: the reversed ascending order would be 2, 0, 3, 1.
  const Names texts = {"b", "a", "b", "a"};
  EXPECT_EQ(pages::sorted_order(texts, true), (std::vector<std::size_t>{0, 2, 1, 3}));
}

TEST(RecordReadBack, WholeNumbersBecomeIntegersEverythingElseStaysText) {
  struct Case {
    std::string cell;
    db::Value want;
  } cases[] = {{"7", std::int64_t{7}},     {" -12 ", std::int64_t{-12}}, {"007", std::int64_t{7}},
               {"1_000", std::int64_t{1000}}, {"７", std::int64_t{7}},    {"None", std::string("None")},
               {"2.5", std::string("2.5")}, {"", std::string("")},        {"1e3", std::string("1e3")}};
  // Leading zeros, padding, "_" and full-width digits still give an integer. A fraction, an
  // exponent or an empty cell stays text.
  for (const Case& c : cases) EXPECT_EQ(pages::read_back(c.cell), c.want) << c.cell;
  EXPECT_EQ(pages::message_form(std::int64_t{-3}), "-3");
  EXPECT_EQ(pages::message_form(std::string("x y")), "x y");
}

TEST(RecordItems, IdsCarryTheRowidAndNothingElseDoes) {
  // item_id(3, -42) is "3:-42". The ROWID is everything after the first colon, up to the largest
  // int64.
  EXPECT_EQ(pages::item_rowid(pages::item_id(3, -42)), -42);
  EXPECT_EQ(pages::item_rowid(pages::item_id(0, 9223372036854775807)), 9223372036854775807);
  // "I001" has no colon and "3:x" has no number after it, so neither yields a ROWID.
  EXPECT_FALSE(pages::item_rowid("I001").has_value());
  EXPECT_FALSE(pages::item_rowid("3:x").has_value());
  EXPECT_NE(pages::item_id(1, 5), pages::item_id(2, 5));
}

TEST(RecordQueries, TheRowidNameIsOneTheTableDoesNotShadow) {
  // The first of rowid, oid and _rowid_ that no column names, compared without case; "" once all
  // three are taken.
  EXPECT_EQ(db::rowid_name({"a", "b"}), "rowid");
  EXPECT_EQ(db::rowid_name({"ROWID", "b"}), "oid");
  EXPECT_EQ(db::rowid_name({"rowid", "Oid"}), "_rowid_");
  EXPECT_EQ(db::rowid_name({"rowid", "oid", "_ROWID_"}), "");
}

// On a real file: every view's statement reaches the ROWID past a column
// named rowid, and a date range needs a date column.
TEST(RecordQueries, StatementsOnRealTables) {
  db::Connection c(":memory:");
  // The column named rowid shadows the ROWID, so the statements must use oid. The table name's
  // space and doubled quote exercise quote_identifier.
  c.execute("CREATE TABLE \"my \"\"t\"(rowid TEXT, \"Date\" TEXT, v)");
  c.execute("INSERT INTO \"my \"\"t\" VALUES ('x', '2024-01-05', 'a'), ('y', '2024-02-01', 'b')");
  c.execute("CREATE TABLE plain(a, b)");
  c.execute("INSERT INTO plain VALUES ('date', 'date')");
  c.commit();
  const pages::RowQuery q = pages::row_query(c, "my \"t");
  EXPECT_EQ(q.rowid, "oid");
  const auto newest = c.execute(q.newest(100)).fetchall();
  ASSERT_EQ(newest.size(), 2u);
  EXPECT_EQ(newest[0][0], db::Value(std::int64_t{2}));
  // Column 0 is the ROWID and column 1 the shadowing text column.
  EXPECT_EQ(newest[0][1], db::Value(std::string("y")));
  // BETWEEN is inclusive, so the lower bound alone matches the first row. SQLite finds the column
  // "Date" under the lowercase name.
  const auto range = c.execute(q.date_range(), {std::string("2024-01-05"), std::string("2024-01-31")}).fetchall();
  ASSERT_EQ(range.size(), 1u);
  EXPECT_EQ(range[0][0], db::Value(std::int64_t{1}));
  EXPECT_EQ(c.execute(q.by_rowid(), {std::int64_t{2}}).fetchall().size(), 1u);

  const pages::RowQuery p = pages::row_query(c, "plain");
  // With no date column the qualified "plain"."date" is an error, even though the row holds the
  // text 'date'.
  EXPECT_THROW(c.execute(p.date_range(), {std::string("date"), std::string("date")}), db::OperationalError);
  // The month view keeps the unqualified name, which finds no rows there.
  EXPECT_TRUE(c.execute(p.month(), {std::string("2024-01")}).fetchall().empty());
}

}  // namespace
