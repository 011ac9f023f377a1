// The monthly summary, the record counters and the month view started from
// a summary line.
#include <string>

#include "db/error.h"
#include "pages/common/fonts.h"
#include "pages/records/page_two.h"
#include "pages/records/record_queries.h"
#include "pages/records/run_then.h"
#include "text/unicode.h"
#include "text/value_forms.h"

namespace pages {
namespace {

// The text index of the character nearest the pointer.
std::string pointer_index(int x, int y) { return "@" + std::to_string(x) + "," + std::to_string(y); }

// A count read from the single cell of a COUNT(*) statement.
std::string count_text(db::Connection& c, const std::string& sql) {
  // COUNT(*) yields one row of one cell, whose text form is returned.
  return text::value_form(c.execute(sql).fetchone()->front());
}

}  // namespace

// The summary box is cleared and refilled from the database. The next steps refresh the row-11
// total and make a new row-1 label counting the rows now in the tree. A database error writes its
// message into the box instead of lines.
void PageTwo::update_summary() {
  textBox.call({"delete", "1.0", "end"});
  try {
    db::Connection c(dbfile);
    const std::vector<std::string> columns = column_names(c, tblname);
    bool has_date = false;
    // The match is exact and case-sensitive: a column named Date gives a total line, not month
    // lines.
    for (const std::string& name : columns) has_date = has_date || name == "date";
    if (has_date) {
      db::Cursor months = c.execute(month_counts_sql(tblname));
      while (const std::optional<db::Row> row = months.fetchone())
        textBox.call({"insert", "end", text::value_form(row->at(0)) + ": " + text::value_form(row->at(1)) + " 件\n"});
    } else {
      textBox.call({"insert", "end", count_text(c, count_sql(tblname)) + " 件\n"});
    }
  } catch (const db::DatabaseError& e) {
    textBox.call({"insert", "end", std::string("エラーが発生しました: ") + e.what()});
  }
  all_count();
  const std::size_t n = shown_count();
  // The previous row-1 label is blanked but not destroyed, so only the newest one shows a count.
  if (lblnumber.valid()) lblnumber.configure({"-text", ""});
  lblnumber = tk::Widget::create(lft, "label", {"-text", "現在表示" + std::to_string(n) + " 件", "-font", DEFAULT_FONT});
  lblnumber.grid({"-row", 1, "-column", 0, "-columnspan", 3, "-sticky", "w", "-padx", 5, "-pady", 10});
}

// dbfile and tblname are refreshed from the controller first. On a database error a box is shown
// and the total label keeps its old text.
void PageTwo::all_count() {
  dbfile = controller.pathfile;
  tblname = controller.tblname;
  db::Connection c(dbfile);
  std::string n;
  try {
    n = count_text(c, count_sql(tblname));
  } catch (const db::DatabaseError& e) {
    dialogs().error("エラー", std::string("データベースエラー: \n") + e.what());
    return;
  }
  // One label serves row 11, so only the latest total is there to see.
  if (!total_label.valid() || !total_label.exists()) {
    total_label = tk::Widget::create(lft, "label", {"-font", DEFAULT_FONT});
    total_label.grid({"-row", 11, "-column", 0, "-columnspan", 3, "-sticky", "w", "-padx", 5, "-pady", 10});
  }
  total_label.configure({"-text", "全" + n + " 件"});
}

// The hover tag is cleared from the whole text and then set from the start to the end of the line
// under the pointer.
void PageTwo::on_text_hover(int x, int y) {
  const std::string index = pointer_index(x, y);
  textBox.call({"tag", "remove", "hover", "1.0", "end"});
  textBox.call({"tag", "add", "hover", index + " linestart", index + " lineend"});
}

// 新規入力 is disabled before the line is checked, so a line without a colon changes nothing else. The
// month is the stripped text before the first colon: "2024-01: 2 件" gives 2024-01, and an error
// line gives its prefix. That month is remembered as a summary view.
void PageTwo::on_summary_double_click(int x, int y) {
  btn_new_record.configure({"-state", "disabled"});
  const std::string index = pointer_index(x, y);
  const std::string line = text::strip(textBox.call_str({"get", index + " linestart", index + " lineend"}));
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos) return;
  const std::string month = line.substr(0, colon);
  last_filter_type = "summary";
  last_filter_value = month;
  show_month(month);
}

// Unlike the double click, this shows the month without changing the remembered view.
void PageTwo::on_summary_double_click_manual(const std::string& year_month) {
  btn_new_record.configure({"-state", "disabled"});
  show_month(year_month);
}

// The query runs first and the summary is rebuilt afterwards. On a database error a box is shown
// and the tree keeps its rows.
void PageTwo::show_month(const std::string& year_month) {
  run_then(
      [&] {
        try {
          db::Connection c(dbfile);
          const RowQuery query = row_query(c, tblname);
          db::Cursor rows = c.execute(query.month(), {year_month});
          // leading_rowid tells refill whether the query puts a rowid in front of the table's
          // columns.
          refill(rows, query.leading_rowid());
        } catch (const db::DatabaseError& e) {
          dialogs().error("DBエラー", std::string("データ取得中にエラーが発生しました:\n") + e.what());
        }
      },
      [this] { update_summary(); });
}

}  // namespace pages
