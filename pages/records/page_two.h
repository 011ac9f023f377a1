// The record browser page: the newest records of the selected table in a
// tree, monthly counts, keyword, date-range and month filters, column
// sorting, a movable edit panel and a new-record window.  The page is built
// anew from the shared selection each time the user navigates to it; its
// handlers are spread over the page_two_*.cpp files by topic.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "db/connection.h"
#include "db/value.h"
#include "pages/common/page.h"
#include "tk/widget.h"
#include "widgets/date_entry.h"
#include "widgets/tree_view.h"

namespace pages {

class NewRecordForm;

// The parameter of the remembered view: nothing ("default"), a keyword
// ("search") or month text ("summary"), or a (start, end) pair ("date").
using FilterValue = std::variant<std::monostate, std::string, std::pair<std::string, std::string>>;

class PageTwo : public Page {
 public:
  // Builds no widgets; creates the keyword variable, which outlives rebuilds.
  PageTwo(const tk::Widget& parent, Controller& controller);
  ~PageTwo() override;

  // --- layout and initial load (page_two.cpp) ---
  // Destroys every child of the page, copies the selection, builds the top
  // panel and, with a table selected, the controls, the record tree with
  // the newest 100 rows, the counters and the summary.  A database error of
  // the load is shown in a box; a failure after it propagates, so the
  // navigation leaves the page unraised.
  void update_pathfile() override;

  // --- the record tree (page_two_tree.cpp) ---
  // Shows the newest 100 rows of the page's table and rewrites the summary;
  // catches nothing.  The remembered view stays as it was.
  void display_latest_100();
  // Puts the shown rows in the order of column `col`: numerically when
  // every cell reads as a number, otherwise by code points; stable; each
  // column alternates its own direction, ascending first.
  void sort_by_column(const std::string& col);

  // --- summary and counters (page_two_summary.cpp) ---
  // Rewrites the month lines (or the total line), the table total at row 11
  // and the shown-rows label; a database error goes into the summary text.
  void update_summary();
  // Shows the table's total at row 11; a database error opens a box.
  void all_count();
  // Highlights the summary line under the pointer (x, y in the text box).
  void on_text_hover(int x, int y);
  // Shows the month of the summary line under the pointer and remembers it.
  void on_summary_double_click(int x, int y);
  // Shows the month `year_month` without touching the remembered view.
  void on_summary_double_click_manual(const std::string& year_month);

  // --- filters and the remembered view (page_two_filters.cpp) ---
  // Keyword search over every column; without a keyword the entry's text.
  void filter_view(const std::optional<std::string>& keyword = std::nullopt);
  // The rows whose date lies in the range of the two date fields.
  void date_view();
  // The same for the given texts, without touching the remembered view.
  void date_view_manual(const std::string& start, const std::string& end);
  // Shows the remembered view again and rewrites the summary.
  void reapply_last_view();

  // --- the edit panel (page_two_edit.cpp) ---
  // Opens the edit panel for the first selected row.  event_text describes
  // the triggering event for the diagnostic line.
  void std_updateedit(const std::string& event_text = "None");
  void on_press(int x, int y);
  void on_drag(int x, int y);
  void DoUpdate();
  void DoDelete();

  // --- the new-record window (page_two_new_record.cpp) ---
  // Opens the modal new-record window for the selected table; false after
  // the table-name error.
  bool table_new_record();
  void btn_save();

  // The page's copies of the shared selection.
  std::string dbfile;
  std::string tblname;
  // Name of the Tcl variable behind the keyword entry.
  std::string search_var;

  // Widgets of the latest build.
  tk::Widget mst, lft, rght;
  tk::Widget btn_reset, btn_new_record, btn_search, btn_extract;
  tk::Widget keyword_entry;
  std::optional<widgets::DateEntry> start_date, end_date;
  tk::Widget textBox;
  widgets::TreeView tree;
  tk::Widget tree_vbar, tree_hbar;
  tk::Widget lblnumber;
  tk::Widget total_label;  // row 11: the table's total

  // Direction of each column's next sort; true is descending.
  std::map<std::string, bool> sort_order;
  // The remembered view: "" until the first build loaded, then "default",
  // "search", "date" or "summary".
  std::string last_filter_type;
  FilterValue last_filter_value;

  // The edit panel.
  std::vector<std::string> selected_item;
  db::Value id;  // the first value of the chosen row, read back from the tree
  tk::Widget newinst;
  std::vector<std::pair<std::string, tk::Widget>> entry_widgets;
  std::string primary_col;
  db::Value primary_val;
  int offset_x = 0, offset_y = 0;

  // The new-record window.
  tk::Widget popup;
  std::unique_ptr<NewRecordForm> form;

 private:
  // Layout pieces (page_two.cpp).
  void build_controls();
  void build_tree(const std::vector<std::string>& columns);
  // The number of top-level items of the record tree; throws when the page
  // never had one.
  std::size_t shown_count() const;

  // Tree refill (page_two_tree.cpp): replaces the shown rows by the rows of
  // `cursor`, whose first column is the ROWID when `leading_rowid`; a
  // failure while reading leaves the tree as it was.  Without a record tree
  // the rows are only read.
  void refill(db::Cursor& cursor, bool leading_rowid);

  // The month view shared by the double click and its manual form.
  void show_month(const std::string& year_month);
  // The date-range view shared by the button and its manual form.
  void show_date_range(const std::string& start, const std::string& end, bool remember);

  // Edit panel pieces (page_two_edit.cpp).
  void build_panel(const std::vector<std::string>& columns, const db::Row& row);
  void destroy_panel();
  // The parameters of the panel's UPDATE: the fields after the first, the
  // key's stored value and the ROWID.  Throws tk::TextError for a field
  // whose text UTF-8 cannot hold.
  std::vector<db::Value> update_params() const;
  // The first item of selected_item, its cells and its ROWID; nullopt when
  // the item is gone from the tree or carries no row.
  struct SelectedRow {
    std::vector<std::string> cells;
    std::int64_t rowid;
  };
  std::optional<SelectedRow> selected_row() const;

  // What the panel read when it was built.
  struct PanelRow {
    std::int64_t rowid = 0;
    std::string rowid_name;             // the name under which the ROWID is reached
    std::vector<db::Value> values;      // in field order
    std::vector<std::string> texts;     // the texts the fields first showed
    bool has_key = false;
  } panel_;

  // Generation of the tree's item ids, so that a refill never reuses an id
  // of the rows it replaces.
  unsigned long tree_generation_ = 0;
  // The columns of the record tree, in order.
  std::vector<std::string> tree_columns_;
};

}  // namespace pages
