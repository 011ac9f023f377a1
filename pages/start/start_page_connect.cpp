// Connecting a database file, choosing a table in the list, and the table
// preview: the column names in text6, a caption in ent7 and the five newest
// rows in text8.  These handlers are the only writers of the selection
// (pathfile and tblname, the page's copies and the root window's).
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/error.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "pages/start/start_page.h"
#include "text/ascii.h"
#include "text/shortened.h"
#include "text/value_forms.h"
#include "tk/obj.h"

namespace pages {

namespace {

const char* const kCaption = "5件のデータを表示します\n\n";

// The part of `path` after its last slash or backslash.
std::string base_name(const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The file names that may be connected: "*.db" and "db.sqlite3", any case.
bool connectable_name(const std::string& name) {
  const std::string lower = text::ascii_lower(name);
  return text::ends_with(lower, ".db") || lower == "db.sqlite3";
}

// The five rows of `table` with the highest ROWID, highest first.
std::vector<db::Row> newest_rows(db::Connection& c, const std::string& table) {
  return c.execute(db::newest_rows_sql(table, 5)).fetchall();
}

// The longest printed row the preview shows in full: a longer one is shown
// by its start (see text/shortened.h).
constexpr std::size_t kPreviewLineLimit = 2000;

// Replaces the caption and the printed rows with those of `rows`.
void show_rows(const StartPage& p, const std::vector<db::Row>& rows) {
  p.ent7.call({"delete", 0, "end"});
  p.text8.call({"delete", "1.0", "end"});
  if (!rows.empty()) p.ent7.call({"insert", 0, kCaption});
  for (const db::Row& row : rows) p.text8.call({"insert", "end", text::shortened(text::printed_row(row), kPreviewLineLimit) + "\n"});
}

// Replaces text6 with the names as a Tcl list.
void show_names(const StartPage& p, const std::vector<std::string>& names) {
  p.text6.call({"delete", "1.0", "end"});
  p.text6.call({"insert", "end", tk::Obj::list(names).str()});
}

// Shows the page's tblname in the three read-only entries that name the
// selected table and publishes it in the root window.
void show_table_name(StartPage& p) {
  for (const tk::Widget& e : {p.ent3, p.ent14, p.ent13}) e.configure({"-state", "normal"});
  for (const tk::Widget& e : {p.ent3, p.ent13, p.ent14}) p.set_entry_text(e, p.tblname);
  p.controller.tblname = p.tblname;
  for (const tk::Widget& e : {p.ent3, p.ent13, p.ent14}) e.configure({"-state", "readonly"});
}

// Which of the preview's two queries runs first; that decides what a
// failure of the second one leaves on screen.
enum class Order { names_first, rows_first };

// Reloads text6, ent7 and text8 for the page's tblname in one transaction
// scope and rebuilds the form.  An operational error is reported in a box;
// the steps before it stay done, the ones after it are skipped.
void reload_preview(StartPage& p, Order order) {
  try {
    db::Connection c(p.pathfile);
    db::CommitOrRollback tx(c);
    if (order == Order::names_first) show_names(p, db::result_columns(c, p.tblname));
    show_rows(p, newest_rows(c, p.tblname));
    if (order == Order::rows_first) show_names(p, db::result_columns(c, p.tblname));
    p.table_new_record();
    tx.commit();
  } catch (const db::OperationalError& e) {
    p.controller.dialogs().error("エラー", std::string("データベース操作中にエラーが発生しました:\n") + e.what());
  }
}

// Binds the list's selection event to on_select_table at the first connect,
// through a command of the page.
void bind_selection(StartPage& p) {
  if (!p.controller.interp().call_str({"bind", p.lstb.path(), "<<ListboxSelect>>"}).empty()) return;
  const std::string name = p.event_command([&p](const std::vector<tk::Obj>& args) {
    p.on_select_table("<<ListboxSelect>> event on " + (args.empty() ? std::string("?") : args[0].str()));
  });
  p.lstb.bind("<<ListboxSelect>>", name + " %W");
}

}  // namespace

// Lets the user choose a database file, connects it, lists its tables with
// the top one selected, and shows that table's preview and form.  Only an
// operational error while reading the table names is reported; any other
// database error, and every failure after the list is filled that the
// preview does not report itself, ends the handler.
void StartPage::btn_open_file() {
  std::string chosen;
  try {
    chosen = dialogs().open_file();
  } catch (const tk::TextError& e) {
    // A path UTF-8 cannot hold names no file the program could open.
    dialogs().error("エラー", std::string("データベースの読み込み中にエラーが発生しました:\n") + e.what());
    return;
  }
  const std::string name = base_name(chosen);
  if (name.empty()) {
    ent1.call({"delete", 0, "end"});
    dialogs().error("エラー", "ファイルを選んでください。");
    return;
  }
  set_entry_text(ent1, name);
  if (!connectable_name(name)) {
    ent1.call({"delete", 0, "end"});
    dialogs().error("エラー", ".dbファイルまたは db.sqlite3 に接続して下さい。");
    return;
  }
  pathfile = controller.pathfile = chosen;

  std::optional<db::Connection> c;
  std::vector<std::string> rows;
  try {
    c.emplace(pathfile);
    db::CommitOrRollback tx(*c);
    rows = db::table_names(*c);
    tx.commit();
  } catch (const db::OperationalError& e) {
    dialogs().error("エラー", std::string("データベースの読み込み中にエラーが発生しました:\n") + e.what());
    return;
  }
  if (rows.empty()) {
    dialogs().error("エラー", "このデータベースにはテーブルがありません。");
    return;
  }

  lstb.call({"delete", 0, "end"});
  for (const std::string& name : rows) lstb.call({"insert", 0, name});
  lstb.call({"selection", "set", 0});
  tblname = lstb.call_str({"get", 0});
  show_table_name(*this);
  bind_selection(*this);
  column_list();
  table_new_record();
}

// The list's selection handler (event_text empty for a call without an
// event): takes the selected entry, if any, as tblname, then reloads the
// preview (names first) and the form.  Operational errors are reported;
// the steps done before one stay done.
void StartPage::on_select_table(const std::string& event_text) {
  std::cout << (event_text.empty() ? std::string("None") : event_text) << std::endl;
  const std::vector<tk::Obj> selected = interp().split(lstb.call({"curselection"}));
  if (!selected.empty()) tblname = lstb.call_str({"get", selected.front()});
  show_table_name(*this);
  reload_preview(*this, Order::names_first);
}

// Reloads the preview of tblname (rows first) and rebuilds the form.
// Operational errors are reported; the steps done before one stay done;
// other failures propagate.
void StartPage::column_list() { reload_preview(*this, Order::rows_first); }

}  // namespace pages
