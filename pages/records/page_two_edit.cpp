// The edit panel: opened by a double click on the record tree, it shows
// the selected row as the database holds it and updates or deletes exactly
// that row, found by its ROWID.
#include <iostream>
#include <string>

#include "db/error.h"
#include "pages/common/field_text.h"
#include "pages/records/page_two.h"
#include "pages/records/record_cells.h"
#include "pages/records/record_queries.h"
#include "pages/records/run_then.h"
#include "text/ascii.h"
#include "text/value_forms.h"
#include "tk/obj.h"

namespace pages {
namespace {

// Lowercases the name for ASCII letters only, so "id", "ID", "Id" and "HisId" all count as key
// columns. A key column is shown readonly, and the last one met in column order becomes
// primary_col.
bool is_key_column(const std::string& name) {
  const std::string lower = text::ascii_lower(name);
  return lower == "id" || lower == "hisid";
}

// The bind scripts append " %x %y", so the first two arguments are the pointer's position inside
// the panel. std::stoi throws if either is not a number, and at throws if fewer than two arguments
// arrive.
std::pair<int, int> event_xy(const std::vector<tk::Obj>& args) {
  return {std::stoi(args.at(0).str()), std::stoi(args.at(1).str())};
}

}  // namespace

// Only the first selected item counts. The result is empty when nothing is selected, when the tree
// no longer holds that item, when it has no cells, or when item_rowid yields no ROWID.
std::optional<PageTwo::SelectedRow> PageTwo::selected_row() const {
  if (selected_item.empty()) return std::nullopt;
  const std::string& item = selected_item.front();
  std::vector<std::string> cells;
  try {
    cells = tree.values(item);
  } catch (const tk::TclError&) {
    return std::nullopt;  // a view change took the item away
  }
  const std::optional<std::int64_t> rowid = item_rowid(item);
  if (cells.empty() || !rowid) return std::nullopt;
  return SelectedRow{std::move(cells), *rowid};
}

// Records the tree's selection, takes id from the first shown cell, then fetches that row again by
// its ROWID so the panel shows the stored values rather than the tree's text. Only an empty
// selection warns the user; every later missing piece (row gone, no columns, no ROWID) returns
// quietly with any open panel left as it was.
void PageTwo::std_updateedit(const std::string& event_text) {
  btn_new_record.configure({"-state", "disabled"});
  std::cout << "std_updateedit: " << event_text << std::endl;
  // Both are re-read from the controller on each open, so the panel always works on the file and
  // table chosen now.
  dbfile = controller.pathfile;
  tblname = controller.tblname;
  selected_item.clear();
  for (const tk::Obj& o : interp().split(tree.widget().call({"selection"}))) selected_item.push_back(o.str());
  if (selected_item.empty()) {
    dialogs().warning("選択なし", "編集する行を選択してください");
    return;
  }
  const std::optional<SelectedRow> selected = selected_row();
  if (!selected) return;
  // id comes from whatever column is shown first, not from a key column; DoDelete's confirmation
  // quotes it.
  id = read_back(selected->cells.front());

  db::Connection c(dbfile);
  const std::vector<std::string> columns = column_names(c, tblname);
  if (columns.empty()) return;
  const RowQuery query = row_query(tblname, columns);
  // The query must lead with the ROWID, because column 0 of the result is skipped below and the
  // row is found only by ROWID.
  if (!query.leading_rowid()) return;
  db::Cursor cursor = c.execute(query.by_rowid(), {selected->rowid});
  // Dropping the cursor's first name (the ROWID) keeps names[i] aligned with the values taken from
  // row->begin() + 1.
  const std::vector<std::string> names(cursor.column_names().begin() + 1, cursor.column_names().end());
  const std::optional<db::Row> row = cursor.fetchone();
  if (!row) return;

  // Only one panel exists at a time: the old one goes before newinst is reassigned.
  destroy_panel();
  // A fresh PanelRow clears has_key and the texts of any earlier panel, which update_params and
  // DoUpdate rely on.
  panel_ = PanelRow{};
  panel_.rowid = selected->rowid;
  panel_.rowid_name = query.rowid;
  panel_.values.assign(row->begin() + 1, row->end());
  build_panel(names, panel_.values);
}

// Builds a fixed-size panel placed at 200,100: buttons sit in grid row 0 and the fields frame sits
// in row 1, which takes all spare height. Turning off propagation keeps the 950x400 size whatever
// the children ask.
void PageTwo::build_panel(const std::vector<std::string>& columns, const db::Row& values) {
  newinst = tk::Widget::create(frame(), "labelframe",
                               {"-text", "編集", "-width", 950, "-height", 400, "-relief", "ridge", "-bd", 2, "-bg", "cyan"});
  interp().call({"pack", "propagate", newinst.path(), 0});
  interp().call({"grid", "propagate", newinst.path(), 0});
  interp().call({"place", newinst.path(), "-x", 200, "-y", 100});

  tk::Widget fields = tk::Widget::create(newinst, "frame", {"-bg", "cyan"});
  fields.grid({"-row", 1, "-column", 0, "-columnspan", 3, "-sticky", "nsew", "-padx", 10, "-pady", 10});
  interp().call({"grid", "rowconfigure", newinst.path(), 0, "-weight", 0});
  interp().call({"grid", "rowconfigure", newinst.path(), 1, "-weight", 1});
  interp().call({"grid", "columnconfigure", newinst.path(), 0, "-weight", 1});

  const std::vector<tk::Arg> button_grid = {"-padx", 10, "-pady", 5};
  tk::Widget::create(newinst, "button", {"-text", "更新", "-bg", "gold", "-command", command([this] { DoUpdate(); })})
      .grid({"-row", 0, "-column", 0, "-padx", 10, "-pady", 5, "-sticky", "w"});
  tk::Widget::create(newinst, "button", {"-text", "削除", "-bg", "gold", "-command", command([this] { DoDelete(); })})
      .grid({"-row", 0, "-column", 1, "-padx", 10, "-pady", 5, "-sticky", "w"});
  // The close button captures this copy, so it destroys the panel it was built in, even after
  // newinst names a newer one.
  const tk::Widget panel = newinst;
  tk::Widget::create(newinst, "button",
                     {"-text", "×", "-bg", "red", "-fg", "white", "-command", command([panel] {
                        if (panel.exists()) panel.destroy();
                      })})
      .grid({"-row", 0, "-column", 2, "-padx", 10, "-pady", 5, "-sticky", "e"});
  newinst.bind("<ButtonPress-1>", event_command([this](const std::vector<tk::Obj>& args) {
                 const auto [x, y] = event_xy(args);
                 on_press(x, y);
               }) + " %x %y");
  newinst.bind("<B1-Motion>", event_command([this](const std::vector<tk::Obj>& args) {
                 const auto [x, y] = event_xy(args);
                 on_drag(x, y);
               }) + " %x %y");

  entry_widgets.clear();
  // Five fields per row. Each field takes two grid rows (label, then entry), so field i=5 lands at
  // row 2, column 0, and field i=10 at row 4.
  int row = 0, column = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const bool key = is_key_column(columns[i]);
    if (key) {
      // Overwritten for each key column met, so with both "id" and "hisid" the later one wins.
      // primary_val keeps the value with its type for binding.
      primary_col = columns[i];
      primary_val = values[i];
      panel_.has_key = true;
    }
    tk::Widget::create(fields, "label", {"-text", columns[i], "-bd", 2, "-relief", "ridge"})
        .grid({"-row", row, "-column", column, "-padx", 5, "-pady", std::vector<std::string>{"5", "0"}, "-sticky", "w"});
    tk::Widget entry =
        tk::Widget::create(fields, "entry", {"-bg", key ? "lightgray" : "white", "-state", "normal"});
    // Left as shown, even a field showing only the start of a long text
    // keeps the stored value (DoUpdate).
    const std::string shown = field_shown(text::value_form(values[i]));
    // The text is inserted before the entry turns readonly, since Tk refuses insert on a readonly
    // entry.
    entry.call({"insert", 0, shown});
    if (key) entry.configure({"-state", "readonly"});
    entry.grid({"-row", row + 1, "-column", column, "-padx", 5, "-pady", std::vector<std::string>{"0", "5"}, "-sticky", "w"});
    entry_widgets.emplace_back(columns[i], entry);
    // texts, values and entry_widgets share one index, which lets update_params detect untouched
    // fields by comparing text.
    panel_.texts.push_back(shown);
    if (++column == 5) {
      column = 0;
      row += 2;
    }
  }
}

// valid() covers a newinst that was never created; exists() covers a panel already closed with ×.
void PageTwo::destroy_panel() {
  if (newinst.valid() && newinst.exists()) newinst.destroy();
}

// Remembers the grab point inside the panel for on_drag.
void PageTwo::on_press(int x, int y) {
  offset_x = x;
  offset_y = y;
}

void PageTwo::on_drag(int x, int y) {
  // The position asked of the placer, which is where the panel stands once
  // the geometry is settled, and is current even before that.
  int left = 0, top = 0;
  const std::vector<tk::Obj> info = interp().split(interp().call({"place", "info", newinst.path()}));
  for (std::size_t i = 0; i + 1 < info.size(); i += 2) {
    if (info[i].str() == "-x") left = std::stoi(info[i + 1].str());
    if (info[i].str() == "-y") top = std::stoi(info[i + 1].str());
  }
  // New position = placed position + pointer - grab point. For example, placed at 200,100 and
  // grabbed at 10,5, a motion to 40,25 gives 230,120. A later motion to -500,5 then gives 230-510
  // = -280, with y staying 120.
  interp().call({"place", "configure", newinst.path(), "-x", left + x - offset_x, "-y", top + y - offset_y});
}

// Writes every field after the first, matched on both the key column's value and the ROWID. The
// first field is never written, so at least two fields are needed. A panel without a key column
// returns without any message.
void PageTwo::DoUpdate() {
  dbfile = controller.pathfile;
  tblname = controller.tblname;
  if (entry_widgets.size() < 2) {
    dialogs().error("エラー", "更新対象のカラムがありません（プライマリキー以外のカラムが必要です）");
    return;
  }
  // A panel without a key column changes no row.
  if (!panel_.has_key) return;

  // Every field but the first.
  std::vector<std::string> set_columns;
  for (std::size_t i = 1; i < entry_widgets.size(); ++i) set_columns.push_back(entry_widgets[i].first);
  // The ROWID name comes from the query that built the panel, not from a fresh one.
  const std::string sql = RowQuery{tblname, panel_.rowid_name}.update_by_key_and_rowid(set_columns, primary_col);

  // The second callback re-applies the remembered view; the tests show it also runs after a failed
  // update.
  run_then(
      [&] {
        const auto fail = [this](const std::string& message) {
          dialogs().error("エラー", "更新中にエラーが発生しました: \n" + message);
        };
        try {
          // Building the parameters inside the try sends text errors raised while reading the
          // fields to the same error box. The panel stays open because it is destroyed only after
          // a commit.
          const std::vector<db::Value> params = update_params();
          db::Connection c(dbfile);
          c.execute(sql, params);
          c.commit();
        } catch (const db::DatabaseError& e) {
          return fail(e.what());
        } catch (const tk::TextError& e) {
          return fail(e.what());  // never stored: no reader could decode it
        }
        dialogs().info("更新完了", "データを更新しました");
        destroy_panel();
      },
      [this] { reapply_last_view(); });
}

// Parameters follow the SQL's order: fields 1..n-1, then the key value, then the ROWID. For
// example, an untouched 5 in an untyped column binds the integer 5, while a typed "42" binds text.
std::vector<db::Value> PageTwo::update_params() const {
  // A field the user left as it was binds the value read when the panel
  // was built, with its type; an edited one its text.
  std::vector<db::Value> params;
  for (std::size_t i = 1; i < entry_widgets.size(); ++i) {
    std::string text = entry_widgets[i].second.call_str({"get"});
    // Comparing with the shown text means a long text shown only by its start, and left alone,
    // binds its full stored value.
    if (text == panel_.texts[i])
      params.push_back(panel_.values[i]);
    else
      params.emplace_back(std::move(text));
  }
  params.push_back(primary_val);
  params.emplace_back(std::in_place_type<std::int64_t>, panel_.rowid);
  return params;
}

// Deletes the row currently selected in the tree, found through selected_row, not the panel's
// stored ROWID. If the view changed and the item is gone, nothing is asked or deleted.
void PageTwo::DoDelete() {
  btn_new_record.configure({"-state", "disabled"});
  dbfile = controller.pathfile;
  tblname = controller.tblname;
  if (selected_item.empty()) {
    dialogs().warning("選択なし", "削除する行を選択してください");
    return;
  }
  const std::optional<SelectedRow> selected = selected_row();
  if (!selected) return;
  id = read_back(selected->cells.front());
  if (!dialogs().ask_yes_no("確認", "id=" + message_form(id) + " のデータを削除してもよろしいですか？")) return;

  // The item is copied now so the tree row can be removed after the commit.
  const std::string item = selected_item.front();
  run_then(
      [&] {
        try {
          db::Connection c(dbfile);
          c.execute(row_query(c, tblname).delete_by_rowid(), {selected->rowid});
          c.commit();
        } catch (const db::DatabaseError& e) {
          dialogs().error("エラー", std::string("削除中にエラーが発生しました: \n") + e.what());
          return;
        }
        dialogs().info("削除完了", "id=" + message_form(id) + " のデータを削除しました");
        destroy_panel();
        // Only after a successful commit are the panel and the tree item removed; on error both
        // stay.
        tree.widget().call({"delete", item});
      },
      [this] { reapply_last_view(); });
}

}  // namespace pages
