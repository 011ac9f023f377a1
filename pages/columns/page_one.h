// The column page: the selected table's columns with their details, adding,
// renaming and deleting columns, making "id" an auto-increment key, and the
// tables that have one.  Built anew from the shared selection each time the
// user navigates to it; each user action is one handler method, spread over
// the page_one_*.cpp files by topic.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "db/schema.h"
#include "pages/columns/table_rebuild.h"
#include "pages/common/page.h"
#include "tk/widget.h"

namespace pages {

// One (table name, column name) pair: a table that keeps an auto-increment
// counter and its INTEGER primary-key column.
using AutoincrementPair = std::pair<std::string, std::string>;

// The auto-increment keys of the file `dbfile`: for every table named in
// sqlite_sequence (in that table's order, a name held twice listed twice),
// each column whose declared type is INTEGER in any letter case and whose
// pk is 1.  Empty when the file has no sqlite_sequence.  Opens its own
// connection; every database error passes to the caller.
std::vector<AutoincrementPair> get_autoincrement_columns(const std::string& dbfile);

class PageOne : public Page {
 public:
  // Builds no widgets: the page is empty until its first rebuild.
  PageOne(const tk::Widget& parent, Controller& controller);

  // --- layout and loading (page_one.cpp) ---
  // Copies the selection, destroys the page's widgets and builds the top
  // panel; with no table selected it opens the error popup and stops.
  // Otherwise builds the body, loads the column names and the
  // auto-increment list, and binds the column list.  An operational error
  // of the load is reported and leaves the list unbound; other failures
  // propagate, so the navigation does not raise the page.
  void update_pathfile() override;
  // The column-list reload: empties lstc, then lists the names of
  // PRAGMA table_info of tblname on `c`.  Catches nothing.
  void reload_columns(db::Connection& c);

  // --- column details (page_one_details.cpp) ---
  // The "<<ListboxSelect>>" handler: copies the selected name into entc and
  // entid and shows its details in entp.  Reports its own errors.
  void select_column(const std::string& event_text);

  // --- adding and renaming (page_one_edit.cpp) ---
  // Adds a TEXT column named by entcolum (trimmed, "[a-z_]+").
  void insert_column();
  // Renames the column selected in lstc to the name in entaft (trimmed).
  void do_edit();

  // --- table rebuilds (page_one_rebuild.cpp) ---
  // The "<Double-1>" handler: deletes the selected column by rebuilding the
  // table, after a question.
  void column_delete(const std::string& event_text);
  // Makes the column named exactly "id" the INTEGER PRIMARY KEY
  // AUTOINCREMENT by rebuilding the table, after a question.  A table
  // without such a column is refused and left as it is.
  void id_edit();

  // The page's copies of the shared selection.
  std::string dbfile;
  std::string tblname;
  // The indices selected in lstc at the last selection event.
  std::vector<int> selection;
  // The selection at the last double-click and the column it named.
  std::vector<int> selected_column;
  std::string column_name;

  // Widgets of the latest build.
  tk::Widget left_frame, right_frame;
  tk::Widget lblc, lstc;
  tk::Widget entc, entp, entaft, entid;
  tk::Widget lblauto, lstauto;
  tk::Widget entcolum;

  // The whole text of an entry, whatever its state.
  std::string entry_text(const tk::Widget& entry) const;
  // The entries of a listbox, top first.
  std::vector<std::string> list_items(const tk::Widget& listbox) const;
  // The indices Tk reports as selected in lstc.
  std::vector<int> current_selection() const;

 private:
  // Creates the body's widgets in their layout order.
  void build_body();
  // Fills lstc and lstauto from the file; false after an operational error,
  // which it has reported.
  bool load_columns();
  // Calls the database page's column_list and, when also_page_two, the
  // record browser's update_pathfile, reporting any failure.
  void refresh_other_pages(bool also_page_two);
  // Plans a rebuild from the table's columns, or refuses (after telling the
  // user why) with nullopt.
  using PlanFor = std::function<std::optional<RebuildPlan>(const std::vector<db::ColumnInfo>&)>;
  // The rebuild both handlers share: plans it from PRAGMA table_info and
  // rebuilds on a first connection, reports `done_text`, refills lstc on a
  // second connection and refreshes the other pages (the record browser
  // too when also_page_two).  A database error is shown as
  // `failure_prefix` and its message, and skips what follows it.
  void rebuild(const std::string& failure_prefix, const PlanFor& plan_for, const std::string& done_text,
               bool also_page_two);
  // Runs `steps`; any failure is shown in an error box as `prefix` and its
  // message, and the handler goes on.
  void report_failure(const std::string& prefix, const std::function<void()>& steps);
};

}  // namespace pages
