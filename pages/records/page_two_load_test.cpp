// The record browser's rebuild: its layout, the newest rows and the ways a
// rebuild fails.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pages/records/records_fixture.h"

namespace {

using testing_support::RecordsTest;
using Names = std::vector<std::string>;

// Builds the statements for a table t with an INTEGER PRIMARY KEY id and n rows named r1 to rn,
// all dated 2024-01-01. With n = 150 the ids run from 1 to 150 and every row falls into one month.
std::vector<std::string> numbered_rows(int n) {
  std::vector<std::string> s = {"CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, date TEXT)"};
  for (int i = 1; i <= n; ++i)
    s.push_back("INSERT INTO t(name, date) VALUES ('r" + std::to_string(i) + "', '2024-01-01')");
  return s;
}

// With 150 rows, the newest-first view keeps exactly 100, from id 150 down to id 51. The row-1
// label counts those 100, while the row-11 total and the single month line count all 150.
TEST_F(RecordsTest, ShowsTheNewest100RowsHighestRowidFirst) {
  select("big.db", numbered_rows(150));
  navigate();
  EXPECT_EQ(front_page(), "PageTwo");
  // The first tree column holds the INTEGER PRIMARY KEY, so its texts are the rowids in shown
  // order.
  const Names ids = column(0);
  ASSERT_EQ(ids.size(), 100u);
  EXPECT_EQ(ids.front(), "150");
  EXPECT_EQ(ids.back(), "51");
  EXPECT_EQ(label_at(1), "現在表示100 件");
  EXPECT_EQ(label_at(11), "全150 件");
  EXPECT_EQ(summary(), "2024-01: 150 件\n");
  EXPECT_EQ(new_record_state(), "normal");
  EXPECT_EQ(page().last_filter_type, "default");
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(failures.empty());
}

TEST_F(RecordsTest, LayoutCellsColumnsAndScrollBars) {
  select("l.db", {"CREATE TABLE t(a, b, c)", "INSERT INTO t VALUES (1, 2, 3)"});
  navigate();
  pages::PageTwo& p = page();
  // The paned window mst holds lft first and rght second.
  EXPECT_EQ(interp->call_str({p.mst.path(), "panes"}), p.lft.path() + " " + p.rght.path());
  EXPECT_EQ(p.lft.cget("-bg"), "cyan");
  EXPECT_EQ(p.rght.cget("-bg"), "Blue");
  // Each case pairs a widget with the grid row and column it must have. lblnumber at row 1, column
  // 0 matches the grid call in update_summary.
  struct Cell {
    tk::Widget w;
    std::string row, column;
  } cells[] = {{p.btn_reset, "1", "2"}, {p.textBox, "9", "0"}, {p.btn_new_record, "12", "2"}, {p.lblnumber, "1", "0"}};
  for (const Cell& c : cells) {
    std::string row, column;
    // grid_info yields option and value pairs; only -row and -column are picked out, and a missing
    // one stays empty and fails the check.
    for (const auto& [k, v] : c.w.grid_info()) {
      if (k == "-row") row = v;
      if (k == "-column") column = v;
    }
    EXPECT_EQ(row, c.row) << c.w.path();
    EXPECT_EQ(column, c.column) << c.w.path();
  }
  EXPECT_EQ(p.btn_reset.cget("-text"), "サーチリセット");
  EXPECT_EQ(p.btn_search.cget("-text"), "検索");
  EXPECT_EQ(p.btn_extract.cget("-text"), "抽出");
  EXPECT_EQ(p.btn_new_record.cget("-text"), "新規入力");
  EXPECT_EQ(p.textBox.cget("-wrap"), "char");
  EXPECT_EQ(p.textBox.call_str({"tag", "cget", "hover", "-background"}), "#e0e0e0");
  // After a rebuild both date pickers read today's date.
  const std::string today = widgets::format_ymd(widgets::today());
  EXPECT_EQ(p.start_date->get(), today);
  EXPECT_EQ(p.end_date->get(), today);

  const tk::Widget& t = p.tree.widget();
  EXPECT_EQ(t.cget("-show"), "headings");
  EXPECT_EQ(t.cget("-columns"), "a b c");
  for (int i = 1; i <= 3; ++i) {
    // Every heading column gets width 140 and a west anchor.
    EXPECT_EQ(t.call_str({"column", "#" + std::to_string(i), "-width"}), "140");
    EXPECT_EQ(t.call_str({"column", "#" + std::to_string(i), "-anchor"}), "w");
  }
  // Both bars sit inside the tree, wired both ways.
  EXPECT_EQ(interp->call_str({"winfo", "parent", p.tree_vbar.path()}), t.path());
  EXPECT_EQ(interp->call_str({"winfo", "parent", p.tree_hbar.path()}), t.path());
  EXPECT_EQ(t.cget("-yscrollcommand"), p.tree_vbar.path() + " set");
  EXPECT_EQ(p.tree_hbar.cget("-command"), t.path() + " xview");

  // The left pane is wide enough for column 2: its buttons lie inside it.
  update();
  // The width is read after update so that geometry has been computed. Each button's right edge, x
  // plus width, must not pass the pane's width.
  const int pane_width = std::stoi(interp->call_str({"winfo", "width", p.lft.path()}));
  for (const tk::Widget& b : {p.btn_reset, p.btn_new_record}) {
    const int right = std::stoi(interp->call_str({"winfo", "x", b.path()})) +
                      std::stoi(interp->call_str({"winfo", "width", b.path()}));
    EXPECT_LE(right, pane_width) << b.path();
  }
}

// A table with no rows still yields its headings from the schema. Because it has a column named
// exactly date, the summary goes through the month query and writes no line at all, not a zero
// total.
TEST_F(RecordsTest, AnEmptyTableHasItsHeadingsAndNoItems) {
  select("e.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, date TEXT)"});
  navigate();
  EXPECT_EQ(page().tree.widget().cget("-columns"), "id date");
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(label_at(1), "現在表示0 件");
  EXPECT_EQ(label_at(11), "全0 件");
  EXPECT_EQ(summary(), "");
}

// A WITHOUT ROWID table makes the row query fail with "no such column". The result is one error
// box and one recorded failure, with StartPage kept in front. The tree is never built, though the
// page's other widgets, such as the reset button, exist.
TEST_F(RecordsTest, WithoutRowidShowsTheBoxAndLeavesThePageUnraised) {
  select("wr.db", {"CREATE TABLE t(k TEXT PRIMARY KEY, v) WITHOUT ROWID", "INSERT INTO t VALUES ('a', 1)"});
  navigate();
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].rfind("エラー|データベースエラー: \nno such column: ", 0), 0u) << boxes()[0];
  EXPECT_EQ(front_page(), "StartPage");
  EXPECT_EQ(failures.size(), 1u);
  EXPECT_FALSE(page().tree.valid());
  EXPECT_TRUE(page().btn_reset.exists());
}

// The table name holds a doubled quote and keywords, and the column names hold a blank and quotes.
// Rows show newest first, so the second inserted row leads. The summary is a total line because no
// column is named date.
TEST_F(RecordsTest, NamesWithBlanksQuotesAndKeywordsLoad) {
  select("n.db",
         {"CREATE TABLE \"or\"\"der by\"(\"select\" TEXT, \"a b\" INTEGER, \"\"\"q\"\"\" TEXT)",
          "INSERT INTO \"or\"\"der by\" VALUES ('x', 1, 'y'), ('{b', 2, 'back\\slash\nline')"},
         "or\"der by");
  navigate();
  EXPECT_EQ(front_page(), "PageTwo");
  EXPECT_EQ(page().tree.widget().call_str({"heading", "#3", "-text"}), "\"q\"");
  EXPECT_EQ(shown(), (Names{"{b|2|back\\slash\nline", "x|1|y"}));
  EXPECT_EQ(summary(), "2 件\n");
  EXPECT_TRUE(boxes().empty());
}

// NULL shows as None, a REAL keeps its decimal form such as 3.0 or 1e+16, -0.0 keeps its sign, and
// the blank string stays blank. A blob shows as the text in the expected row.
TEST_F(RecordsTest, CellsShowTheTextFormsOfTheirValues) {
  select("v.db", {"CREATE TABLE t(a, b, c, d, e)",
                  "INSERT INTO t VALUES (NULL, '', 3.0, 3, x'41e9')", "INSERT INTO t VALUES (1e16, -0.0, 1e-5, ' s ', 'ü')"});
  navigate();
  EXPECT_EQ(shown(), (Names{"1e+16|-0.0|1e-05| s |ü", "None||3.0|3|A\u00e9"}));
}

// A generated column is no column of PRAGMA table_info, but SELECT * gives
// its value: every cell must still stand under its own heading.
TEST_F(RecordsTest, CellsStandUnderTheirHeadingsBesideAGeneratedColumn) {
  // Column b is generated, so the headings are a, c and date only. Every view below must still put
  // each value under its own heading.
  select("g.db", {"CREATE TABLE t(a, b GENERATED ALWAYS AS (a * 2), c, date TEXT)",
                  "INSERT INTO t(a, c, date) VALUES (1, 'x', '2024-01-05'), (5, 'y', '2024-02-01')"});
  navigate();
  EXPECT_EQ(page().tree.widget().cget("-columns"), "a c date");
  EXPECT_EQ(shown(), (Names{"5|y|2024-02-01", "1|x|2024-01-05"}));
  struct View {
    std::function<void()> show;
    Names rows;
  } views[] = {
      {[&] { page().filter_view("x"); }, {"1|x|2024-01-05"}},
      {[&] { page().date_view_manual("2024-02-01", "2024-02-28"); }, {"5|y|2024-02-01"}},
      {[&] { page().on_summary_double_click_manual("2024-01"); }, {"1|x|2024-01-05"}},
      {[&] { page().display_latest_100(); }, {"5|y|2024-02-01", "1|x|2024-01-05"}},
  };
  // Each view replaces the tree's rows, and the shown rows are compared after each one.
  for (const View& v : views) {
    v.show();
    EXPECT_EQ(shown(), v.rows);
  }
  EXPECT_TRUE(boxes().empty());
}

// The keyword entry keeps its text across a rebuild, while the start date returns to today.
TEST_F(RecordsTest, AKeywordSurvivesTheRebuildTheDatesDoNot) {
  select("k.db", {"CREATE TABLE t(a)"});
  navigate();
  page().keyword_entry.call({"insert", 0, "abc"});
  page().start_date->set_date({2020, 1, 2});
  navigate();
  EXPECT_EQ(page().keyword_entry.call_str({"get"}), "abc");
  EXPECT_EQ(page().start_date->get(), widgets::format_ymd(widgets::today()));
}

// The path names a file that does not exist. The page still comes to the front with only two
// children, a grab is held, and the file is not created.
TEST_F(RecordsTest, WithoutATableOnlyThePanelAndThePopup) {
  window->pathfile = dir.file("never.db");
  navigate();
  EXPECT_EQ(front_page(), "PageTwo");
  EXPECT_EQ(page().frame().children().size(), 2u);  // the top panel and the popup
  EXPECT_FALSE(std::ifstream(dir.file("never.db")).good());
  EXPECT_NE(interp->call_str({"grab", "current"}), "");
}

// Selecting the only row and opening the edit panel disables 新規入力. The next rebuild destroys the
// panel and enables the button again.
TEST_F(RecordsTest, ARebuildClosesTheEditPanelAndEnablesNewRecord) {
  select("p.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, v)", "INSERT INTO t(v) VALUES ('a')"});
  navigate();
  const std::string item = page().tree.items().at(0);
  page().tree.widget().call({"selection", "set", item});
  page().std_updateedit();
  ASSERT_TRUE(page().newinst.exists());
  EXPECT_EQ(new_record_state(), "disabled");
  navigate();
  EXPECT_FALSE(page().newinst.exists());
  EXPECT_EQ(new_record_state(), "normal");
}

}  // namespace
