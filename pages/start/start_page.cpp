/*
 * Builds the whole database page once in the constructor: a main frame split into two labelled
 * panes by grid column weights, the left one for connecting a file, the table list, a new database
 * name and the preview text widgets, the right one for deleting a database, CSV import and export,
 * clearing a table and creating a table. Each button's -command is a page command that calls one
 * handler method through `this`. The read-only entries are created locked and are only filled
 * later by those handlers. The helpers at the end read and write widget contents through Tk widget
 * commands, and read the check box through the Tcl variable named by Val1.
 */
#include "pages/start/start_page.h"

#include "pages/common/top_panel.h"
#include "pages/new_record_form.h"

namespace pages {

namespace {

// The help text beside the CREATE TABLE entry.
const char* const kCreateTableHelp =
    "例：\nCREATE TABLE users(id integer primary key autoincrement, username varchar(20) NOT NULL, "
    "hashed_passwd TEXT NOT NULL);\n\n注）必ずid integer primary key autoincrement,\n注）カラムの個数は最大20まで\n";

using tk::Widget;

}  // namespace

StartPage::StartPage(const tk::Widget& parent, Controller& controller)
    : Page(parent, controller), Val1("::brisa::Val1") {
  build_top_panel(*this, true);

  Widget main_frame = Widget::create(frame_, "frame");
  main_frame.pack({"-fill", "both", "-expand", 1});
  // The weights share extra width 1:2 between the panes. For example, 300 extra pixels give the
  // left pane 100 and the right pane 200. Row 0's weight lets both panes take extra height.
  interp().call({"grid", "columnconfigure", main_frame.path(), 0, "-weight", 1});
  interp().call({"grid", "columnconfigure", main_frame.path(), 1, "-weight", 2});
  interp().call({"grid", "rowconfigure", main_frame.path(), 0, "-weight", 1});

  left_frame = Widget::create(main_frame, "labelframe",
                              {"-text", "DB操作", "-padx", 10, "-pady", 10, "-bg", "lightcyan"});
  // Sticky nsew makes each pane fill its whole grid cell as that cell grows under the weights
  // above.
  left_frame.grid({"-row", 0, "-column", 0, "-sticky", "nsew", "-padx", 5, "-pady", 5});
  right_frame = Widget::create(main_frame, "labelframe",
                               {"-text", "CSV・テーブル操作", "-padx", 10, "-pady", 10, "-bg", "lightyellow"});
  right_frame.grid({"-row", 0, "-column", 1, "-sticky", "nsew", "-padx", 5, "-pady", 5});

  // Left pane.
  lbl1 = Widget::create(left_frame, "label", {"-text", "対象DB"});
  lbl1.grid({"-row", 1, "-column", 0});
  ent1 = Widget::create(left_frame, "entry", {"-width", 50});
  ent1.grid({"-row", 1, "-column", 1});
  btn1 = Widget::create(left_frame, "button", {"-text", "接続", "-command", command([this] { btn_open_file(); })});
  btn1.grid({"-row", 1, "-column", 2});
  lbl2 = Widget::create(left_frame, "label", {"-text", "テーブルリスト"});
  lbl2.grid({"-row", 2, "-column", 0});
  lstb = Widget::create(left_frame, "listbox", {"-height", 7, "-width", 50});
  lstb.grid({"-row", 2, "-column", 1});
  lbl3 = Widget::create(left_frame, "label", {"-text", "対象テーブル"});
  lbl3.grid({"-row", 3, "-column", 0});
  ent3 = Widget::create(left_frame, "entry", {"-width", 50});
  ent3.grid({"-row", 3, "-column", 1});
  // The entry is locked right after creation, so the user cannot type into it. show_table_name
  // unlocks it, fills it with the table name and locks it again.
  ent3.configure({"-state", "readonly"});
  btn3 = Widget::create(left_frame, "button", {"-text", "tbl削除", "-command", command([this] { btn_tbldel(); })});
  btn3.grid({"-row", 3, "-column", 2});
  lbl4 = Widget::create(left_frame, "label", {"-text", "新規db", "-bg", "lightcyan"});
  lbl4.grid({"-row", 4, "-column", 0});
  ent4 = Widget::create(left_frame, "entry", {"-width", 50});
  ent4.grid({"-row", 4, "-column", 1});
  btn4 = Widget::create(left_frame, "button", {"-text", "作成実行", "-command", command([this] { createdb(); })});
  btn4.grid({"-row", 4, "-column", 2});
  // An invisible spacer that gives row 8 its height.
  lbl4 = Widget::create(left_frame, "label", {"-text", "", "-bg", "lightcyan"});
  lbl4.grid({"-row", 8, "-column", 0});
  text6 = Widget::create(left_frame, "text", {"-height", 10, "-width", 65});
  // Grid rows that hold no widget have no height. Rows 5 to 7 and row 9 therefore add no space,
  // and only the spacer in row 8 separates the name entries from text6.
  text6.grid({"-row", 10, "-column", 0, "-rowspan", 3, "-columnspan", 3});
  ent7 = Widget::create(left_frame, "entry", {"-width", 50, "-bg", "lightcyan"});
  // Rows 13 to 18 are empty, so ent7 sits directly below text6. ent7 takes the preview caption,
  // and text8 below it takes the printed rows.
  ent7.grid({"-row", 19, "-column", 1});
  text8 = Widget::create(left_frame, "text", {"-height", 10, "-width", 65, "-bg", "lightyellow"});
  text8.grid({"-row", 20, "-column", 0, "-rowspan", 3, "-columnspan", 3});

  // Right pane.
  auto row_frame = [this](int row) {
    Widget f = Widget::create(right_frame, "frame", {"-bg", "lightyellow"});
    f.grid({"-row", row, "-column", 4, "-columnspan", 4, "-sticky", "w"});
    return f;
  };
  Widget db_delete_frame = row_frame(1);
  Widget::create(db_delete_frame, "label", {"-text", "削除DB"}).grid({"-row", 0, "-column", 0, "-padx", 5});
  ent10 = Widget::create(db_delete_frame, "entry", {"-width", 50});
  ent10.grid({"-row", 0, "-column", 1, "-padx", 5});
  ent10.configure({"-state", "readonly"});
  Widget::create(db_delete_frame, "button", {"-text", "選択", "-command", command([this] { btn_deldb_select(); })})
      .grid({"-row", 0, "-column", 2, "-padx", 5});
  Widget::create(db_delete_frame, "button", {"-text", "削除実行", "-command", command([this] { btn_filedel(); })})
      .grid({"-row", 0, "-column", 3, "-padx", 5});

  Widget csv_import_frame = row_frame(5);
  Widget::create(csv_import_frame, "label", {"-text", "CSV"}).grid({"-row", 0, "-column", 0, "-padx", 5});
  ent12 = Widget::create(csv_import_frame, "entry", {"-width", 40});
  ent12.grid({"-row", 0, "-column", 1, "-padx", 5});
  Widget::create(csv_import_frame, "button", {"-text", "CSV選択", "-command", command([this] { btn_selectcsv(); })})
      .grid({"-row", 0, "-column", 2, "-padx", 5});
  Widget::create(csv_import_frame, "button",
                 {"-text", "データinsert", "-command", command([this] { btn_insertcsv(); })})
      .grid({"-row", 0, "-column", 3, "-padx", 5});
  // The variable is set to 1 before the checkbutton exists, so the box starts ticked. 1 is the
  // checkbutton's default on value, which insert_ticked compares against.
  interp().call({"set", Val1, 1});
  Widget::create(csv_import_frame, "checkbutton", {"-text", "挿入", "-variable", Val1})
      .grid({"-row", 0, "-column", 4, "-padx", 5});

  Widget table_clear_frame = row_frame(9);
  Widget::create(table_clear_frame, "label", {"-text", "テーブルを空にします。"})
      .grid({"-row", 1, "-column", 1, "-columnspan", 3, "-padx", 5});
  ent13 = Widget::create(table_clear_frame, "entry", {"-width", 42});
  ent13.grid({"-row", 1, "-column", 5, "-columnspan", 2, "-padx", 5});
  ent13.configure({"-state", "readonly"});
  Widget::create(table_clear_frame, "button", {"-text", "実行", "-command", command([this] { btn_tbldtclear(); })})
      .grid({"-row", 1, "-column", 7, "-padx", 5});

  Widget csv_export_frame = row_frame(11);
  Widget::create(csv_export_frame, "label", {"-text", "テーブル"}).grid({"-row", 0, "-column", 0, "-padx", 5});
  ent14 = Widget::create(csv_export_frame, "entry", {"-width", 52});
  ent14.grid({"-row", 0, "-column", 1, "-padx", 5});
  ent14.configure({"-state", "readonly"});
  Widget::create(csv_export_frame, "button",
                 {"-text", "エクスポCSV", "-command", command([this] { btn_expocsv(); })})
      .grid({"-row", 0, "-column", 2, "-rowspan", 2});

  Widget create_table_frame = row_frame(14);
  Widget::create(create_table_frame, "label", {"-text", "テーブル作成クエリ文"})
      .grid({"-row", 1, "-column", 0, "-columnspan", 3, "-sticky", "w"});
  createtbl = Widget::create(create_table_frame, "entry", {"-width", 44});
  createtbl.grid({"-row", 1, "-column", 3, "-columnspan", 2, "-padx", 5});
  Widget::create(create_table_frame, "button", {"-text", "tbl作成", "-command", command([this] { btn_createtbl(); })})
      .grid({"-row", 1, "-column", 7});

  entryBox1 = Widget::create(right_frame, "text", {"-height", 8, "-width", 80, "-wrap", "char"});
  // The help text must be inserted before the state is set to disabled, because a disabled text
  // widget ignores insert.
  entryBox1.call({"insert", "end", kCreateTableHelp});
  entryBox1.grid({"-row", 15, "-column", 4, "-columnspan", 3, "-sticky", "w"});
  entryBox1.configure({"-state", "disabled"});

  text9 = Widget::create(right_frame, "label",
                         {"-text", "新規データ入力", "-height", 2, "-width", 50, "-bg", "lightyellow"});
  text9.grid({"-row", 18, "-column", 4, "-columnspan", 3, "-rowspan", 3});
  text9.configure({"-state", "disabled"});
}

StartPage::~StartPage() = default;

std::string StartPage::entry_text(const tk::Widget& entry) const { return entry.call_str({"get"}); }

void StartPage::set_entry_text(const tk::Widget& entry, const std::string& text) const {
  entry.call({"delete", 0, "end"});
  // Both calls do nothing on a readonly or disabled entry, so callers must unlock it first.
  // show_table_name does this with its normal/readonly configure calls around the writes.
  entry.call({"insert", 0, text});
}

// Tk always keeps one line feed after the last character. After inserting "ab\n", the widget holds
// "ab\n\n", and end-1c returns "ab\n".
std::string StartPage::text_contents(const tk::Widget& text) const { return text.call_str({"get", "1.0", "end-1c"}); }

std::vector<std::string> StartPage::table_list() const {
  std::vector<std::string> out;
  // The listbox returns its items as a Tcl list. Splitting that list, instead of splitting on
  // spaces, keeps a name such as "my table" as one item.
  for (const tk::Obj& o : interp().split(lstb.call({"get", 0, "end"}))) out.push_back(o.str());
  return out;
}

// Only the exact string "1" counts as ticked. The checkbutton's default off value 0, or any other
// value, reads as false.
bool StartPage::insert_ticked() const { return interp().call_str({"set", Val1}) == "1"; }

}  // namespace pages
