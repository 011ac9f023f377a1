// The monthly summary, the counters and the month view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/records/records_fixture.h"

namespace {

using testing_support::RecordsTest;
using Names = std::vector<std::string>;

// Six rows are loaded: four dated in three months, one with NULL and one with 'someday', which
// both fall under None.
class SummaryTest : public RecordsTest {
 protected:
  void load_months() {
    select("m.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, date TEXT)",
                    "INSERT INTO t(name, date) VALUES ('一', '2024-01-05'), ('二', '2024-02-10'), ('三', NULL),"
                    " ('四', '2024-01-20'), ('五', 'someday'), ('六', '2023-12-31')"});
    navigate();
  }
  // The pointer position of the start of summary line `line` (from 1).
  std::pair<int, int> line_xy(int line) {
    // update computes geometry for bbox. Adding 1 to the box's corner puts the pointer inside the
    // line's first character.
    update();
    const std::vector<tk::Obj> box =
        interp->split(page().textBox.call({"bbox", std::to_string(line) + ".0"}));
    return {std::stoi(box.at(0).str()) + 1, std::stoi(box.at(1).str()) + 1};
  }
  void double_click_line(int line) {
    const auto [x, y] = line_xy(line);
    page().on_summary_double_click(x, y);
  }
};

// Month lines run newest first, and the two unreadable dates form the last line, None: 2 件.
TEST_F(SummaryTest, MonthLinesNewestFirstUnreadableDatesLastAsNone) {
  load_months();
  EXPECT_EQ(summary(), "2024-02: 1 件\n2024-01: 2 件\n2023-12: 1 件\nNone: 2 件\n");
  EXPECT_EQ(label_at(11), "全6 件");
  EXPECT_EQ(label_at(1), "現在表示6 件");
}

// No column is named exactly date, so the summary is one total line. Its text has no colon, so a
// double click on it picks no month.
TEST_F(SummaryTest, ATotalLineWhenNoColumnIsExactlyDate) {
  select("d.db", {"CREATE TABLE t(Date TEXT, v)", "INSERT INTO t VALUES ('2024-01-01', 1), ('2024-02-01', 2)"});
  navigate();
  EXPECT_EQ(summary(), "2 件\n");
  // A double click on the total line only disables 新規入力.
  double_click_line(1);
  EXPECT_EQ(new_record_state(), "disabled");
  EXPECT_EQ(page().last_filter_type, "default");
  EXPECT_EQ(shown().size(), 2u);
}

TEST_F(SummaryTest, DoubleClickShowsTheMonthAndRemembersIt) {
  load_months();
  double_click_line(2);
  EXPECT_EQ(page().last_filter_type, "summary");
  EXPECT_EQ(page().last_filter_value, pages::FilterValue(std::string("2024-01")));
  EXPECT_EQ(column(1), (Names{"一", "四"}));  // table order, no ORDER BY
  EXPECT_EQ(label_at(1), "現在表示2 件");
  EXPECT_EQ(new_record_state(), "disabled");

  double_click_line(4);  // None
  EXPECT_EQ(page().last_filter_value, pages::FilterValue(std::string("None")));
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(label_at(1), "現在表示0 件");
  // Only the latest count label of row 1 shows text.
  const Names row1 = labels_at(1);
  // Every row-1 label except the newest has blank text.
  for (std::size_t i = 0; i + 1 < row1.size(); ++i) EXPECT_EQ(row1[i], "");
}

TEST_F(SummaryTest, TheManualFormLeavesTheRememberedViewAlone) {
  load_months();
  page().on_summary_double_click_manual("2024-02");
  EXPECT_EQ(column(1), (Names{"二"}));
  EXPECT_EQ(page().last_filter_type, "default");
  EXPECT_EQ(new_record_state(), "disabled");
}

TEST_F(SummaryTest, HoverMarksTheWholeLineUnderThePointer) {
  load_months();
  EXPECT_EQ(page().textBox.call_str({"tag", "ranges", "hover"}), "");
  const auto [x, y] = line_xy(3);
  interp->call({"event", "generate", page().textBox.path(), "<Motion>", "-x", x + 5, "-y", y});
  EXPECT_EQ(page().textBox.call_str({"tag", "ranges", "hover"}), "3.0 3.12");
  page().on_text_hover(line_xy(1).first, line_xy(1).second);
  EXPECT_EQ(page().textBox.call_str({"tag", "ranges", "hover"}), "1.0 1.12");
}

// Ten rows give 全10 件. After one deletion, a single row-11 label must read 全9 件.
TEST_F(SummaryTest, TheTotalShrinksWithoutLeavingDigitsBehind) {
  std::vector<std::string> s = {"CREATE TABLE t(v)"};
  for (int i = 0; i < 10; ++i) s.push_back("INSERT INTO t VALUES (" + std::to_string(i) + ")");
  select("c.db", s);
  navigate();
  EXPECT_EQ(label_at(11), "全10 件");
  db::Connection c(path);
  c.execute("DELETE FROM t WHERE v = 0");
  c.commit();
  page().update_summary();
  EXPECT_EQ(labels_at(11), (Names{"全9 件"}));
}

// After the table is dropped, update_summary writes the error into the text box and all_count
// shows a box. Double-clicking the error line then fails the month view with a second box, and the
// six shown rows stay.
TEST_F(SummaryTest, ErrorsGoIntoTheSummaryOrIntoBoxes) {
  load_months();
  {
    db::Connection c(path);
    c.execute("DROP TABLE t");
  }
  page().update_summary();
  EXPECT_EQ(summary(), "エラーが発生しました: no such table: t");
  EXPECT_EQ(boxes(), (Names{"エラー|データベースエラー: \nno such table: t"}));
  // The error line's text before ":" becomes the month; the view fails.
  double_click_line(1);
  EXPECT_EQ(page().last_filter_value, pages::FilterValue(std::string("エラーが発生しました")));
  EXPECT_EQ(boxes().at(1), "DBエラー|データ取得中にエラーが発生しました:\nno such table: t");
  EXPECT_EQ(shown().size(), 6u);
}

}  // namespace
