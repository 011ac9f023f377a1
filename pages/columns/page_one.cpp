// The column page's rebuild: the body's layout, the column load and the
// bindings of the column list, and the column-list reload that the change
// handlers run after each committed change.
#include "pages/columns/page_one.h"

#include <exception>

#include "db/error.h"
#include "db/schema.h"
#include "pages/common/error_popup.h"
#include "pages/common/top_panel.h"
#include "tk/obj.h"

namespace pages {

namespace {

// A label with its text anchored west, gridded with `grid` options.
void grid_label(const tk::Widget& parent, const std::string& text, const std::vector<tk::Arg>& grid) {
  tk::Widget::create(parent, "label", {"-text", text, "-anchor", "w"}).grid(grid);
}

// A button running `command`, gridded with `grid` options.
void grid_button(const tk::Widget& parent, const std::string& text, const std::string& command,
                 const std::vector<tk::Arg>& grid) {
  tk::Widget::create(parent, "button", {"-text", text, "-command", command}).grid(grid);
}

}  // namespace

PageOne::PageOne(const tk::Widget& parent, Controller& controller) : Page(parent, controller) {}

void PageOne::update_pathfile() {
  // The copies are made before anything is built, so the handlers of this build work on the table
  // chosen at navigation; do_edit is the only shown handler that reads the controller again.
  dbfile = controller.pathfile;
  tblname = controller.tblname;
  // The old widgets go before the top panel and the body are built again; without this each
  // navigation would add a second body to the page's frame.
  destroy_children();
  build_top_panel(*this, false);
  // With no table the body is not built and the list is neither loaded nor bound, so the widget
  // members are not set by this call.
  if (tblname.empty()) {
    show_custom_error(frame(), controller);
    return;
  }
  build_body();
  // A failed load returns before the bindings, so neither list handler is attached to this build.
  if (!load_columns()) return;
  // The appended %W makes Tk pass the listbox's path as the first argument; the handler only puts
  // it into the text that column_delete or select_column receives, with ? when no argument
  // arrives.
  lstc.bind("<Double-1>", event_command([this](const std::vector<tk::Obj>& args) {
                            column_delete("<Double-1> event on " + (args.empty() ? "?" : args[0].str()));
                          }) + " %W");
  lstc.bind("<<ListboxSelect>>", event_command([this](const std::vector<tk::Obj>& args) {
                                   select_column("<<ListboxSelect>> event on " +
                                                 (args.empty() ? "?" : args[0].str()));
                                 }) + " %W");
}

void PageOne::build_body() {
  tk::Widget main_frame = tk::Widget::create(frame(), "frame");
  main_frame.pack({"-fill", "both", "-expand", 1});
  // Column 1 has weight 2 and column 0 weight 1, so of 300 extra pixels of width the right frame
  // gets 200 and the left 100; row 0 takes all extra height.
  interp().call({"grid", "columnconfigure", main_frame.path(), 0, "-weight", 1});
  interp().call({"grid", "columnconfigure", main_frame.path(), 1, "-weight", 2});
  interp().call({"grid", "rowconfigure", main_frame.path(), 0, "-weight", 1});

  left_frame = tk::Widget::create(main_frame, "labelframe",
                                  {"-text", "カラム操作", "-padx", 10, "-pady", 10, "-bg", "lightcyan"});
  left_frame.grid({"-row", 0, "-column", 0, "-sticky", "nsew", "-padx", 5, "-pady", 5});
  right_frame = tk::Widget::create(main_frame, "labelframe",
                                   {"-text", "カラム操作", "-padx", 10, "-pady", 10, "-bg", "lightyellow"});
  right_frame.grid({"-row", 0, "-column", 1, "-sticky", "nsew", "-padx", 5, "-pady", 5});

  // Row 2 of left_frame is never filled; an empty grid row takes no space, so the list sits right
  // under the two hints.
  grid_label(left_frame, "・シングルクリックで右側に転記",
             {"-row", 0, "-column", 0, "-columnspan", 3, "-sticky", "nsew", "-padx", 5});
  grid_label(left_frame, "・ダブルクリックでカラム削除・確認",
             {"-row", 1, "-column", 0, "-columnspan", 3, "-sticky", "nsew", "-padx", 5});
  lblc = tk::Widget::create(left_frame, "label", {"-text", "カラムリスト"});
  lblc.grid({"-row", 3, "-column", 0});
  lstc = tk::Widget::create(left_frame, "listbox", {"-height", 27, "-width", 35});
  lstc.grid({"-row", 3, "-column", 1});

  grid_label(right_frame, "カラム名",
             {"-row", 0, "-column", 0, "-columnspan", 1, "-sticky", "nsew", "-padx", 5});
  entc = tk::Widget::create(right_frame, "entry", {"-width", 10, "-bg", "lightyellow"});
  entc.grid({"-row", 0, "-column", 1, "-columnspan", 1, "-padx", 5});
  // entc only shows the selected name: do_edit takes the old name from the list's selection, not
  // from this entry.
  entc.configure({"-state", "disabled"});
  entp = tk::Widget::create(right_frame, "entry", {"-width", 55, "-bg", "lightyellow"});
  entp.grid({"-row", 0, "-column", 2, "-columnspan", 3, "-padx", 5});
  // readonly, unlike disabled, still lets the user select and copy the details text.
  entp.configure({"-state", "readonly"});

  grid_label(right_frame, "変更カラム名",
             {"-row", 1, "-column", 0, "-columnspan", 1, "-sticky", "nsew", "-padx", 5});
  entaft = tk::Widget::create(right_frame, "entry", {"-width", 42});
  entaft.grid({"-row", 1, "-column", 1, "-columnspan", 2, "-padx", 5});
  grid_button(right_frame, "変更実行", command([this] { do_edit(); }), {"-row", 1, "-column", 3, "-padx", 5});

  grid_label(right_frame,
             "idの制約設定(カラム名「id」に限ります！)・integer primary key autoincrement にします。",
             {"-row", 2, "-column", 0, "-columnspan", 3, "-sticky", "nsew", "-padx", 5});
  entid = tk::Widget::create(right_frame, "entry", {"-width", 42});
  entid.grid({"-row", 3, "-column", 1, "-columnspan", 2, "-padx", 5});
  grid_button(right_frame, "設定実行", command([this] { id_edit(); }), {"-row", 3, "-column", 3, "-padx", 5});
  entid.configure({"-state", "disabled"});

  lblauto = tk::Widget::create(right_frame, "label",
                               {"-text", "integer primary key autoincrement\nが設定されているテーブル一覧",
                                "-anchor", "w"});
  lblauto.grid({"-row", 4, "-column", 0, "-sticky", "nsew"});
  lstauto = tk::Widget::create(right_frame, "listbox", {"-height", 10, "-width", 60});
  lstauto.grid({"-row", 4, "-column", 1, "-columnspan", 4, "-padx", 5});

  grid_label(right_frame, "追加カラム名小文字英字＆_",
             {"-row", 5, "-column", 0, "-columnspan", 1, "-sticky", "w", "-padx", 5, "-pady", 5});
  entcolum = tk::Widget::create(right_frame, "entry", {"-width", 55});
  entcolum.grid({"-row", 5, "-column", 1, "-columnspan", 3, "-padx", 5, "-pady", 5});
  grid_button(right_frame, "実行", command([this] { insert_column(); }),
              {"-row", 5, "-column", 4, "-padx", 5, "-pady", 5});
}

// Only db::OperationalError is caught here; any other exception leaves the function, so
// update_pathfile stops before binding the list.
bool PageOne::load_columns() {
  try {
    db::Connection c(dbfile);
    const std::vector<std::string> names = db::result_columns(c, tblname);
    // lstc is emptied only after the names were read, so a failing read leaves it as it was;
    // lstauto is likewise emptied only after the keys were read.
    lstc.call({"delete", 0, "end"});
    for (const std::string& name : names) lstc.call({"insert", "end", name});
    const std::vector<AutoincrementPair> keys = get_autoincrement_columns(dbfile);
    lstauto.call({"delete", 0, "end"});
    for (const auto& [table, column] : keys) {
      // For a table t whose key is id, the line reads テーブル: t → AUTOINCREMENT カラム: id.
      lstauto.call({"insert", "end", "テーブル: " + table + " → AUTOINCREMENT カラム: " + column});
    }
    return true;
  } catch (const db::OperationalError& e) {
    dialogs().error("エラー", std::string("データベースの読み込み中にエラーが発生しました:\n") + e.what());
    return false;
  }
}

void PageOne::reload_columns(db::Connection& c) {
  // Unlike load_columns, this empties lstc before table_info runs on the caller's connection, so a
  // failing read leaves the list empty and its exception reaches the caller.
  lstc.call({"delete", 0, "end"});
  for (const db::ColumnInfo& column : db::table_info(c, tblname)) lstc.call({"insert", "end", column.name});
}

void PageOne::report_failure(const std::string& prefix, const std::function<void()>& steps) {
  try {
    // Nothing is rethrown: after the box the caller goes on, so do_edit reaches reload_columns
    // even when the other pages failed to refresh.
    steps();
  } catch (const std::exception& e) {
    dialogs().error("エラー", prefix + e.what());
  } catch (...) {
    dialogs().error("エラー", prefix + "不明なエラー");
  }
}

void PageOne::refresh_other_pages(bool also_page_two) {
  report_failure("StartPageのcolumn_list呼び出しに失敗: \n", [this, also_page_two] {
    // frames.at throws std::out_of_range for a missing page, which is reported like any other
    // failure; a failing StartPage call also skips the PageTwo refresh, under the same StartPage
    // prefix.
    controller.frames.at("StartPage")->column_list();
    if (also_page_two) controller.frames.at("PageTwo")->update_pathfile();
  });
}

std::string PageOne::entry_text(const tk::Widget& entry) const { return entry.call_str({"get"}); }

std::vector<std::string> PageOne::list_items(const tk::Widget& listbox) const {
  std::vector<std::string> out;
  // get 0 end returns one Tcl list; splitting it keeps an entry with a space, such as a b, as one
  // item.
  for (const tk::Obj& item : interp().split(listbox.call({"get", 0, "end"}))) out.push_back(item.str());
  return out;
}

std::vector<int> PageOne::current_selection() const {
  std::vector<int> out;
  // curselection gives indices as decimal strings, e.g. 2 for the third line, which std::stoi
  // turns into ints.
  for (const tk::Obj& index : interp().split(lstc.call({"curselection"}))) out.push_back(std::stoi(index.str()));
  return out;
}

}  // namespace pages
