// The record browser's layout and its initial load.
#include "pages/records/page_two.h"

#include <stdexcept>

#include "db/error.h"
#include "db/schema.h"
#include "text/value_forms.h"
#include "pages/common/error_popup.h"
#include "pages/common/fonts.h"
#include "pages/common/top_panel.h"
#include "pages/new_record_form.h"
#include "pages/records/record_cells.h"
#include "pages/records/record_queries.h"
#include "pages/records/record_tree.h"

namespace pages {
namespace {

// The pointer position of an event bound with "%x %y".
std::pair<int, int> event_xy(const std::vector<tk::Obj>& args) {
  // Both coordinates come from the " %x %y" suffix of the bindings below; std::stoi throws for a
  // non-numeric text and at() throws when fewer than two arguments arrive.
  return {std::stoi(args.at(0).str()), std::stoi(args.at(1).str())};
}

}  // namespace

PageTwo::PageTwo(const tk::Widget& parent, Controller& controller)
    : Page(parent, controller), search_var("::brisa::search_var") {
  // The variable is emptied only here, not in update_pathfile, so a keyword typed earlier is still
  // in the entry after a rebuild.
  interp().call({"set", search_var, ""});
}

PageTwo::~PageTwo() = default;

void PageTwo::update_pathfile() {
  // Every widget of the previous build goes first, which is why the members naming them are all
  // reassigned below.
  destroy_children();
  dbfile = controller.pathfile;
  tblname = controller.tblname;
  build_top_panel(*this, false);
  if (tblname.empty()) {
    show_custom_error(frame(), controller);
    return;
  }
  // The controls exist before the connection is opened, so a load failure still leaves them on the
  // page.
  build_controls();

  // Kept optional so that a failed open leaves it empty; the check after the catch turns that case
  // into an exception.
  std::optional<db::Connection> c;
  try {
    c.emplace(dbfile);
    const std::vector<std::string> columns = column_names(*c, tblname);
    const RowQuery query = row_query(tblname, columns);
    // At most 100 rows: read them all before the tree exists, so that a
    // failing read leaves the page without one.
    db::Cursor newest = c->execute(query.newest(100));
    std::vector<db::Row> rows = newest.fetchall();
    build_tree(columns);
    tree_columns_ = columns;
    // The generation is bumped before any row is appended, so the new items never reuse an id of
    // an earlier tree's rows.
    ++tree_generation_;
    for (const db::Row& row : rows) append_record(tree, row, query.leading_rowid(), tree_generation_);
    // The remembered view is reset only when the whole load succeeded; after a caught database
    // error it keeps its previous value.
    last_filter_type = "default";
    last_filter_value = std::monostate{};
  } catch (const db::DatabaseError& e) {
    // Only database errors are caught; when the connection itself opened, the page goes on to the
    // count below.
    dialogs().error("エラー", std::string("データベースエラー: \n") + e.what());
  }
  if (!c) throw std::runtime_error("the record browser has no connection to count its rows");
  // The count runs over the same newest-100 subquery, so n is at most 100; a database error here
  // is not caught, and std::get throws when the count is not an integer.
  const std::int64_t n =
      std::get<std::int64_t>(c->execute("SELECT COUNT(*) FROM (" + db::newest_rows_sql(tblname, 100) + ")")
                                 .fetchone()
                                 ->front());
  lblnumber = tk::Widget::create(lft, "label", {"-text", "現在表示" + std::to_string(n) + " 件", "-font", DEFAULT_FONT});
  lblnumber.grid({"-row", 1, "-column", 0, "-columnspan", 3, "-sticky", "w", "-padx", 5, "-pady", 10});
  btn_new_record.configure({"-state", "normal"});
  update_summary();
}

void PageTwo::build_controls() {
  mst = tk::Widget::create(frame(), "panedwindow", {"-orient", "horizontal"});
  mst.pack({"-expand", 1, "-fill", "both"});
  lft = tk::Widget::create(mst, "panedwindow", {"-bg", "cyan", "-orient", "vertical"});
  mst.call({"add", lft.path()});
  rght = tk::Widget::create(mst, "panedwindow", {"-bg", "Blue", "-orient", "vertical"});
  mst.call({"add", rght.path()});

  btn_reset = tk::Widget::create(lft, "button",
                                 {"-text", "サーチリセット", "-command", command([this] { display_latest_100(); })});
  btn_reset.grid({"-row", 1, "-column", 2, "-padx", 5});

  tk::Widget keyword_row = tk::Widget::create(lft, "frame");
  keyword_row.grid({"-row", 2, "-column", 0, "-columnspan", 3, "-sticky", "w", "-padx", 5, "-pady", 5});
  tk::Widget::create(keyword_row, "label", {"-text", "キーワード:"}).pack({"-side", "left"});
  keyword_entry = tk::Widget::create(keyword_row, "entry", {"-textvariable", search_var, "-width", 15});
  keyword_entry.pack({"-side", "left", "-padx", 5});
  btn_search = tk::Widget::create(keyword_row, "button", {"-text", "検索", "-command", command([this] { filter_view(); })});
  btn_search.pack({"-side", "left"});
  interp().call({"update", "idletasks"});

  tk::Widget date_row = tk::Widget::create(lft, "frame");
  date_row.grid({"-row", 3, "-column", 0, "-columnspan", 3, "-sticky", "w", "-padx", 5, "-pady", 5});
  widgets::DateEntryOptions date_options;
  date_options.width = 10;
  date_options.header_background = "darkblue";
  date_options.header_foreground = "white";
  date_options.border_width = 2;
  // Both date fields are built from the same options.
  start_date.emplace(date_row, date_options);
  start_date->widget().pack({"-side", "left", "-padx", 0});
  tk::Widget::create(date_row, "label", {"-text", "〜"}).pack({"-side", "left"});
  end_date.emplace(date_row, date_options);
  end_date->widget().pack({"-side", "left", "-padx", 5});

  tk::Widget extract_row = tk::Widget::create(lft, "frame");
  extract_row.grid({"-row", 4, "-column", 2, "-columnspan", 3, "-sticky", "w", "-padx", 5, "-pady", 5});
  btn_extract = tk::Widget::create(extract_row, "button", {"-text", "抽出", "-command", command([this] { date_view(); })});
  btn_extract.pack({"-side", "right", "-padx", 5});

  textBox = tk::Widget::create(lft, "text",
                               {"-height", 25, "-width", 20, "-wrap", "char", "-font", DEFAULT_FONT, "-bg", "lightcyan"});
  textBox.grid({"-row", 9, "-column", 0, "-columnspan", 2, "-padx", 5, "-pady", 5, "-sticky", "nsew"});
  // Tk substitutes the pointer position for " %x %y", which arrives as the callback's two
  // arguments and is parsed by event_xy.
  textBox.bind("<Motion>", event_command([this](const std::vector<tk::Obj>& args) {
                 const auto [x, y] = event_xy(args);
                 on_text_hover(x, y);
               }) + " %x %y");
  // The "hover" tag is the highlight that on_text_hover moves between summary lines.
  textBox.call({"tag", "configure", "hover", "-background", "#e0e0e0"});
  textBox.bind("<Double-1>", event_command([this](const std::vector<tk::Obj>& args) {
                 const auto [x, y] = event_xy(args);
                 on_summary_double_click(x, y);
               }) + " %x %y");

  btn_new_record = tk::Widget::create(lft, "button",
                                      {"-text", "新規入力", "-command", command([this] { table_new_record(); })});
  btn_new_record.grid({"-row", 12, "-column", 2, "-padx", 5});
  // Cleared so that it names no label of the previous build, whose widgets were destroyed.
  total_label = tk::Widget();
  // The sash was placed by the idle pass above, when only the first rows
  // were in: give the left pane the width of all its controls, so that
  // the buttons of column 2 are not cut off.
  interp().call({"update", "idletasks"});
  // The requested width is read after this second idle pass, so it covers rows 1 through 12 of the
  // left pane.
  mst.call({"paneconfigure", lft.path(), "-width", interp().call_str({"winfo", "reqwidth", lft.path()})});
}

void PageTwo::build_tree(const std::vector<std::string>& columns) {
  tree = widgets::TreeView(rght, {"-show", "headings"});
  const tk::Widget& t = tree.widget();
  t.pack({"-side", "left", "-fill", "both", "-expand", 1});
  t.bind("<Double-1>", event_command([this](const std::vector<tk::Obj>& args) {
           // The button number and position are passed only to build the diagnostic text given to
           // std_updateedit.
           std_updateedit("<Double-1> button " + args.at(0).str() + " at (" + args.at(1).str() + ", " +
                          args.at(2).str() + ")");
         }) + " %b %x %y");
  // Cleared with each new tree, so every column's first sort on it is ascending.
  sort_order.clear();
  tree_vbar = tk::Widget::create(t, "scrollbar",
                                 {"-orient", "vertical", "-command", std::vector<std::string>{t.path(), "yview"}});
  tree_vbar.pack({"-side", "right", "-fill", "y"});
  t.configure({"-yscrollcommand", std::vector<std::string>{tree_vbar.path(), "set"}});
  tree_hbar = tk::Widget::create(t, "scrollbar",
                                 {"-orient", "horizontal", "-command", std::vector<std::string>{t.path(), "xview"}});
  tree_hbar.pack({"-side", "bottom", "-fill", "x"});
  t.configure({"-xscrollcommand", std::vector<std::string>{tree_hbar.path(), "set"}});

  std::vector<std::string> heading_commands;
  // Each heading gets its own command with its column captured by value, so clicking it sorts that
  // column.
  for (const std::string& col : columns) heading_commands.push_back(command([this, col] { sort_by_column(col); }));
  tree.set_columns(columns, heading_commands, 140, "w");
}

std::size_t PageTwo::shown_count() const {
  // The tree is valid only after an update_pathfile that reached build_tree; before that, asking
  // for the count throws.
  if (!tree.valid()) throw std::runtime_error("the record browser has no record tree");
  return tree.items().size();
}

}  // namespace pages
