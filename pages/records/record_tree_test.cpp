#include "pages/records/record_tree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/error.h"
#include "pages/records/record_cells.h"
#include "pages/records/record_queries.h"
#include "text/value_forms.h"
#include "tk/interp.h"

namespace pages {
namespace {

using namespace std::string_literals;

class RecordTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    c.execute("CREATE TABLE t(a, b, c)");
    tree.set_columns({"a", "b", "c"}, {}, 100, "w");
  }

  // Every item of the tree as its id and cells.
  std::vector<std::pair<std::string, std::vector<std::string>>> shown(const widgets::TreeView& t) const {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    for (const std::string& item : t.items()) out.emplace_back(item, t.values(item));
    return out;
  }

  // The items a refill of `sql`'s rows with `generation` must show: the
  // ROWID in each id, the cell forms of the other values.
  std::vector<std::pair<std::string, std::vector<std::string>>> expected(const std::string& sql,
                                                                          unsigned long generation) {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    for (const db::Row& row : c.execute(sql).fetchall()) {
      std::vector<std::string> cells;
      for (std::size_t i = 1; i < row.size(); ++i) cells.push_back(text::cell_form(row[i]));
      out.emplace_back(item_id(generation, std::get<std::int64_t>(row[0])), cells);
    }
    return out;
  }

  void refill(const std::string& sql, unsigned long generation, bool leading_rowid = true) {
    db::Cursor rows = c.execute(sql);
    refill_records(tree, rows, leading_rowid, generation);
  }

  tk::Interp interp;
  // Tk is loaded before the tree below is made.
  const bool tk_loaded = (interp.load_tk(), true);
  tk::Widget root{&interp, "."};
  widgets::TreeView tree{root, {"-show", "headings"}};
  db::Connection c{":memory:"};
  const RowQuery query{"t", "rowid"};
};

// Every kind of value reaches its cell as text::cell_form writes it, the
// long texts with NUL or a character beyond the BMP far into them too.
TEST_F(RecordTreeTest, CellsAreTheCellFormsAndIdsCarryTheRowids) {
  const std::string long_text = std::string(40, 'x') + "𠮷 {a} \\ \n 顧客 " + std::string(20, '}');
  c.execute("INSERT INTO t(rowid, a, b, c) VALUES (?, ?, ?, ?)",
            {std::int64_t{7}, db::Null{}, std::int64_t{-5}, 2.0});
  c.execute("INSERT INTO t(rowid, a, b, c) VALUES (?, ?, ?, ?)",
            {std::int64_t{-3}, 1e-5, std::string(), long_text});
  c.execute("INSERT INTO t(rowid, a, b, c) VALUES (?, ?, ?, ?)",
            {std::int64_t{9223372036854775807}, db::Blob{"\0\xff" "A"s}, std::string(30, 'n') + "\0z"s, " s "});
  const std::string sql = query.select_all() + " ORDER BY rowid";
  refill(sql, 5);
  const auto want = expected(sql, 5);
  ASSERT_EQ(want.size(), 3u);
  EXPECT_EQ(shown(tree), want);
  EXPECT_EQ(want[0].first, "5:-3");
  EXPECT_EQ(want[0].second[2], long_text);
  EXPECT_EQ(want[2].second, (std::vector<std::string>{"\0\u00ff" "A"s, std::string(30, 'n') + "\0z"s, " s "}));

  // The rows the page reads before it has a tree go in the same way.
  widgets::TreeView other(root, {"-show", "headings"});
  other.set_columns({"a", "b", "c"}, {}, 100, "w");
  for (const db::Row& row : c.execute(sql).fetchall()) append_record(other, row, true, 5);
  EXPECT_EQ(shown(other), want);

  // The next refill replaces every item, in the new order.
  const std::string newest = query.newest(2);
  refill(newest, 6);
  EXPECT_EQ(shown(tree), expected(newest, 6));
}

// A cell of more than kCellTextLimit bytes, text or blob, shows its start
// with the marker; the stored values are not touched.
TEST_F(RecordTreeTest, LongCellsShowTheirStart) {
  std::string text;
  while (text.size() < 3 * kCellTextLimit) text += "顧";
  const std::string blob(kCellTextLimit + 1, 'b');
  c.execute("INSERT INTO t(rowid, a, b, c) VALUES (1, ?, ?, ?)", {text, db::Blob{blob}, std::string(kCellTextLimit, 'x')});
  refill(query.select_all(), 2);
  const auto items = shown(tree);
  ASSERT_EQ(items.size(), 1u);
  const std::vector<std::string>& cells = items[0].second;
  const std::size_t start = kCellTextLimit / 3 * 3;  // the last whole character
  EXPECT_EQ(cells[0], text.substr(0, start) + " …（省略: 残り " + std::to_string(text.size() - start) + " バイト）");
  EXPECT_EQ(cells[1], std::string(kCellTextLimit, 'b') + " …（省略: 残り 1 バイト）");
  EXPECT_EQ(cells[2], std::string(kCellTextLimit, 'x'));
  EXPECT_EQ(c.execute("SELECT length(a), length(b) FROM t").fetchall(),
            (std::vector<db::Row>{{std::int64_t{static_cast<std::int64_t>(text.size() / 3)},
                                   std::int64_t{static_cast<std::int64_t>(blob.size())}}}));
}

TEST_F(RecordTreeTest, WithoutTheRowidEveryValueIsACellAndTkNamesTheItems) {
  c.execute("INSERT INTO t VALUES (1, 'a', NULL), (2, 'b', 3.5)");
  refill("SELECT * FROM t", 1, false);
  const auto items = shown(tree);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].second, (std::vector<std::string>{"2", "b", "3.5"}));
  EXPECT_FALSE(item_rowid(items[0].first).has_value());
  EXPECT_FALSE(item_rowid(items[1].first).has_value());
}

// A row that cannot be read ends the refill with the tree as it was.
TEST_F(RecordTreeTest, AFailingReadLeavesTheTreeAsItWas) {
  c.execute("INSERT INTO t VALUES ('p', 1, 2), ('q', 3, 4)");
  refill(query.select_all(), 1);
  const auto before = shown(tree);
  c.execute("INSERT INTO t VALUES ('r', 5, 6), ('s', CAST(x'ff' AS TEXT), 7), ('u', 8, 9)");
  EXPECT_THROW(refill(query.select_all(), 2), db::OperationalError);
  EXPECT_EQ(shown(tree), before);
}

// A refill of N rows runs N inserts, one `children` and one `delete`.
TEST_F(RecordTreeTest, ARefillRunsOneCommandARowAndTwoMore) {
  for (int i = 0; i < 50; ++i) c.execute("INSERT INTO t VALUES (?, 'x', 'y')", {std::int64_t{i}});
  refill(query.select_all(), 1);
  auto count = [&] { return std::stoi(interp.call_str({"info", "cmdcount"})); };
  const int first = count();
  const int idle = count() - first;
  const int before = count();
  refill(query.select_all(), 2);
  EXPECT_EQ(count() - before, 50 + 2 + idle);
  EXPECT_EQ(shown(tree), expected(query.select_all(), 2));
}

}  // namespace
}  // namespace pages
