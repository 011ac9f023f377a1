// Adding and renaming columns: one ALTER TABLE statement each, in place,
// then the column list and the database page follow.
#include <algorithm>

#include "db/error.h"
#include "db/quote.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "pages/columns/page_one.h"
#include "text/unicode.h"
#include "tk/obj.h"
#include "widgets/entry_text.h"

namespace pages {

namespace {

// True when `name` is one or more of the ASCII letters a to z and "_".
bool is_new_column_name(const std::string& name) {
  if (name.empty()) return false;
  for (char ch : name) {
    if (ch != '_' && (ch < 'a' || ch > 'z')) return false;
  }
  return true;
}

// True when `columns` has one named `name` for which `test` holds.
template <typename Test>
bool has_column(const std::vector<db::ColumnInfo>& columns, const std::string& name, Test test) {
  return std::any_of(columns.begin(), columns.end(),
                     [&](const db::ColumnInfo& column) { return column.name == name && test(column); });
}

}  // namespace

void PageOne::insert_column() {
  std::string name;
  try {
    name = text::strip(entry_text(entcolum));
  } catch (const tk::TextError&) {
    // A text UTF-8 cannot hold is no name of letters a to z either.
  }
  if (!is_new_column_name(name)) {
    dialogs().warning("無効な入力", "カラム名は英字小文字とアンダースコア(_)のみで入力してください。");
    return;
  }
  if (tblname.empty()) {
    dialogs().error("エラー", "対象のテーブルが選択されていません。");
    return;
  }
  try {
    db::Connection c(dbfile);
    db::CommitOrRollback scope(c);
    c.execute("ALTER TABLE " + db::quote_identifier(tblname) + " ADD COLUMN " + db::quote_identifier(name) +
              " TEXT");
    c.commit();
    dialogs().info("成功", name + " カラムを追加しました。");
    entcolum.call({"delete", 0, "end"});
    // Here the names are read before the list is emptied.
    report_failure("カラムリストの更新に失敗: \n", [&] {
      const std::vector<db::ColumnInfo> columns = db::table_info(c, tblname);
      lstc.call({"delete", 0, "end"});
      for (const db::ColumnInfo& column : columns) lstc.call({"insert", "end", column.name});
      if (controller.frames.count("StartPage") != 0) controller.frames.at("StartPage")->column_list();
    });
    scope.commit();
  } catch (const db::DatabaseError& e) {
    dialogs().error("エラー", std::string("カラム追加中にエラーが発生しました:\n") + e.what());
  }
}

void PageOne::do_edit() {
  tblname = controller.tblname;
  dbfile = controller.pathfile;
  const std::vector<int> selected = current_selection();
  std::string new_name;
  try {
    new_name = text::strip(entry_text(entaft));
  } catch (const tk::TextError& e) {
    // Refused as the database refuses a name, before anything runs.
    dialogs().error("SQLiteエラー", std::string("実行中にエラーが発生しました:\n") + e.what());
    return;
  }
  if (new_name.empty()) {
    dialogs().warning("入力エラー", "変更後のカラム名を入力してください。");
    return;
  }
  if (selected.empty()) {
    dialogs().warning("選択エラー", "変更したいカラムを選択してください。");
    return;
  }
  const std::string old_name = lstc.call_str({"get", selected.front()});
  try {
    db::Connection c(dbfile);
    db::CommitOrRollback scope(c);
    const std::vector<db::ColumnInfo> columns = db::table_info(c, tblname);
    const bool first_key = has_column(columns, old_name, [](const db::ColumnInfo& col) { return col.pk == 1; });
    if (first_key && !dialogs().ask_yes_no("確認", "カラム「" + old_name +
                                                       "」はプライマリーキーです。\n本当に名前を変更してもよろしいですか？")) {
      return;
    }
    if (has_column(columns, new_name, [](const db::ColumnInfo&) { return true; })) {
      dialogs().error("エラー", "「" + new_name + "」というカラム名はすでに存在します。");
      return;
    }
    if (!dialogs().ask_ok_cancel("確認", "カラム名「" + old_name + "」を「" + new_name +
                                             "」に変更します。\n本当によろしいですか？")) {
      return;
    }
    c.execute("ALTER TABLE " + db::quote_identifier(tblname) + " RENAME COLUMN " +
              db::quote_identifier(old_name) + " TO " + db::quote_identifier(new_name));
    c.commit();
    dialogs().info("成功", "カラム名「" + old_name + "」を「" + new_name + "」に変更しました。");
    widgets::replace_entry_text(entc, "");
    entaft.call({"delete", 0, "end"});
    refresh_other_pages(false);
    reload_columns(c);
    scope.commit();
  } catch (const db::DatabaseError& e) {
    dialogs().error("SQLiteエラー", std::string("実行中にエラーが発生しました:\n") + e.what());
  }
}

}  // namespace pages
