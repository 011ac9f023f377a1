/*
 * Checks StartPage's layout in its start state: grid cells and spans, sizes and colours of both
 * panes and their sub-frames, the help text, which widgets refuse input, and how extra window
 * width is split between the panes. expect_cell reads all four grid values through grid_info and
 * tags each failure with the widget's path.
 */
#include <gtest/gtest.h>

#include <map>

#include "pages/start/start_page.h"
#include "testing/gui_fixture.h"

namespace {

using testing_support::GuiTest;

class StartLayoutTest : public GuiTest {
 protected:
  pages::StartPage& page() { return start_page(); }
  // Missing grid keys read as empty strings through the map instead of throwing.
  std::map<std::string, std::string> grid(const tk::Widget& w) {
    std::map<std::string, std::string> m;
    for (const auto& [k, v] : w.grid_info()) m[k] = v;
    return m;
  }
  // rowspan and columnspan default to 1, as for most single-cell widgets.
  void expect_cell(const tk::Widget& w, int row, int column, int rowspan = 1, int columnspan = 1) {
    auto g = grid(w);
    EXPECT_EQ(g["-row"], std::to_string(row)) << w.path();
    EXPECT_EQ(g["-column"], std::to_string(column)) << w.path();
    EXPECT_EQ(g["-rowspan"], std::to_string(rowspan)) << w.path();
    EXPECT_EQ(g["-columnspan"], std::to_string(columnspan)) << w.path();
  }
};

TEST_F(StartLayoutTest, LeftPaneWidgetsSitInTheirCells) {
  pages::StartPage& p = page();
  EXPECT_EQ(p.left_frame.cget("-text"), "DB操作");
  EXPECT_EQ(p.left_frame.cget("-bg"), "lightcyan");
  EXPECT_EQ(p.right_frame.cget("-text"), "CSV・テーブル操作");
  EXPECT_EQ(p.right_frame.cget("-bg"), "lightyellow");
  struct Cell {
    tk::Widget w;
    int row, column, rowspan, columnspan;
  } cells[] = {
      {p.lbl1, 1, 0, 1, 1}, {p.ent1, 1, 1, 1, 1},  {p.btn1, 1, 2, 1, 1},  {p.lbl2, 2, 0, 1, 1},
      {p.lstb, 2, 1, 1, 1}, {p.lbl3, 3, 0, 1, 1},  {p.ent3, 3, 1, 1, 1},  {p.btn3, 3, 2, 1, 1},
      {p.ent4, 4, 1, 1, 1}, {p.btn4, 4, 2, 1, 1},  {p.lbl4, 8, 0, 1, 1},  {p.text6, 10, 0, 3, 3},
      {p.ent7, 19, 1, 1, 1}, {p.text8, 20, 0, 3, 3},
  };
  // text6 and text8 each span three rows and three columns, starting at rows 10 and 20.
  for (const Cell& c : cells) expect_cell(c.w, c.row, c.column, c.rowspan, c.columnspan);
  EXPECT_EQ(p.btn1.cget("-text"), "接続");
  EXPECT_EQ(p.btn3.cget("-text"), "tbl削除");
  EXPECT_EQ(p.btn4.cget("-text"), "作成実行");
  EXPECT_EQ(p.lstb.cget("-height"), "7");
  EXPECT_EQ(p.text6.cget("-width"), "65");
  EXPECT_EQ(p.text8.cget("-bg"), "lightyellow");
  EXPECT_EQ(p.ent7.cget("-bg"), "lightcyan");
  // The first "新規db" label stays visible at row 4; lbl4 names the spacer.
  std::string at_row4 = interp->call_str({"grid", "slaves", p.left_frame.path(), "-row", 4, "-column", 0});
  // Row 4, column 0 holds a separate "新規db" label.
  EXPECT_EQ(tk::Widget(interp.get(), at_row4).cget("-text"), "新規db");
  EXPECT_EQ(p.lbl4.cget("-text"), "");
}

TEST_F(StartLayoutTest, RightPaneRowsAndTheHelpText) {
  pages::StartPage& p = page();
  // The five sub-frames, by their grid rows.
  for (int row : {1, 5, 9, 11, 14}) {
    std::string f = interp->call_str({"grid", "slaves", p.right_frame.path(), "-row", row, "-column", 4});
    ASSERT_FALSE(f.empty()) << row;
    tk::Widget frame(interp.get(), f);
    EXPECT_EQ(frame.cget("-bg"), "lightyellow");
    EXPECT_EQ(grid(frame)["-columnspan"], "4");
    EXPECT_EQ(grid(frame)["-sticky"], "w");
  }
  // Rows and columns of widgets inside a sub-frame count from that frame, so several entries share
  // cell 0,1.
  expect_cell(p.ent10, 0, 1);
  expect_cell(p.ent12, 0, 1);
  expect_cell(p.ent13, 1, 5, 1, 2);
  expect_cell(p.ent14, 0, 1);
  expect_cell(p.createtbl, 1, 3, 1, 2);
  expect_cell(p.entryBox1, 15, 4, 1, 3);
  expect_cell(p.text9, 18, 4, 3, 3);
  EXPECT_EQ(p.ent10.cget("-width"), "50");
  EXPECT_EQ(p.ent12.cget("-width"), "40");
  EXPECT_EQ(p.ent13.cget("-width"), "42");
  EXPECT_EQ(p.ent14.cget("-width"), "52");
  EXPECT_EQ(p.createtbl.cget("-width"), "44");
  // text_contents includes the trailing newline that the Text widget keeps.
  EXPECT_EQ(p.text_contents(p.entryBox1),
            "例：\nCREATE TABLE users(id integer primary key autoincrement, username varchar(20) NOT NULL, "
            "hashed_passwd TEXT NOT NULL);\n\n注）必ずid integer primary key autoincrement,\n注）カラムの個数は最大20まで\n");
  EXPECT_EQ(p.entryBox1.cget("-wrap"), "char");
  EXPECT_EQ(p.text9.cget("-text"), "新規データ入力");
}

TEST_F(StartLayoutTest, StartStateLocksTheRightWidgets) {
  pages::StartPage& p = page();
  for (const tk::Widget& w : {p.ent3, p.ent10, p.ent13, p.ent14}) EXPECT_EQ(w.cget("-state"), "readonly");
  for (const tk::Widget& w : {p.ent1, p.ent4, p.ent12, p.createtbl, p.ent7}) EXPECT_EQ(w.cget("-state"), "normal");
  EXPECT_EQ(p.entryBox1.cget("-state"), "disabled");
  EXPECT_EQ(p.text9.cget("-state"), "disabled");
  EXPECT_TRUE(p.insert_ticked());
  EXPECT_TRUE(p.table_list().empty());
  // An empty bind result means lstb has no widget-level bindings before a file is connected.
  EXPECT_EQ(interp->call_str({"bind", p.lstb.path()}), "");

  // Typing into the locked widgets changes nothing; the preview boxes take text.
  for (const tk::Widget& w : {p.ent3, p.ent10, p.ent13, p.ent14}) {
    w.call({"insert", 0, "x"});
    // Readonly entries ignore insert, so they stay empty.
    EXPECT_EQ(p.entry_text(w), "");
  }
  p.entryBox1.call({"insert", "1.0", "x"});
  // The first three bytes are the UTF-8 of 例, so an x inserted at 1.0 would have shown up first.
  EXPECT_EQ(p.text_contents(p.entryBox1).substr(0, 3), "例");
  p.text6.call({"insert", "1.0", "typed"});
  EXPECT_EQ(p.text_contents(p.text6), "typed");
}

TEST_F(StartLayoutTest, WideningGivesTheRightPaneTwiceTheExtraWidth) {
  pages::StartPage& p = page();
  // Widening by 300 pixels between two settled layouts measures how the extra width is shared.
  interp->call({"wm", "geometry", ".", "1400x730"});
  update();
  int left1 = std::stoi(interp->call_str({"winfo", "width", p.left_frame.path()}));
  int right1 = std::stoi(interp->call_str({"winfo", "width", p.right_frame.path()}));
  interp->call({"wm", "geometry", ".", "1700x730"});
  update();
  int left2 = std::stoi(interp->call_str({"winfo", "width", p.left_frame.path()}));
  int right2 = std::stoi(interp->call_str({"winfo", "width", p.right_frame.path()}));
  // All 300 extra pixels go to the two panes together.
  EXPECT_EQ(left2 - left1 + right2 - right1, 300);
  // The right pane gets about 200 of them, twice the left pane's 100; the tolerance of 1 allows
  // for rounding.
  EXPECT_NEAR(right2 - right1, 200, 1);
}

}  // namespace
