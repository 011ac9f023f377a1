// Dropping, emptying and creating tables of the connected file.  Each
// action reloads the table list afterwards but leaves the selection (tblname
// and the entries that show it) naming the table chosen before.
#include <algorithm>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/error.h"
#include "db/quote.h"
#include "db/schema.h"
#include "pages/start/create_table_check.h"
#include "pages/start/start_page.h"
#include "text/value_forms.h"

namespace pages {

namespace {

// Inserts each of `names` into the list box `list` at `index`: "end" keeps
// their order, 0 reverses it.  Nothing gets selected.
void insert_names(const tk::Widget& list, const std::vector<std::string>& names, const tk::Arg& index) {
  for (const std::string& name : names) list.call({"insert", index, name});
}

// `sql` without any double-quote character.
std::string without_double_quotes(std::string sql) {
  sql.erase(std::remove(sql.begin(), sql.end(), '"'), sql.end());
  return sql;
}

// The box for a database error of the CREATE TABLE action.
std::string sqlite_error_text(const db::DatabaseError& e) { return std::string("SQLiteエラー: \n") + e.what(); }

}  // namespace

// Drops the table named in ent3 after a question and reloads the list; a
// database error on the way is reported, also after the success box.
void StartPage::btn_tbldel() {
  dbfile = controller.pathfile;
  const std::string table = entry_text(ent3);
  if (dbfile.empty()) {
    dialogs().error("エラー", ".dbファイルに接続して下さい。");
    return;
  }
  if (table.empty()) {
    dialogs().error("エラー", "テーブルが選択されていません。");
    return;
  }
  if (!dialogs().ask_yes_no("確認", "id=" + table + " を削除してもよろしいですか？")) return;
  try {
    db::Connection c(dbfile);
    c.execute("DROP TABLE IF EXISTS " + db::quote_identifier(table));
    c.commit();
    dialogs().info("成功", "テーブル「" + table + "」を削除しました。");
    update_table_list();
  } catch (const db::DatabaseError& e) {
    dialogs().error("エラー", std::string("削除中にエラーが発生しました: \n") + e.what());
  }
}

// Reloads the table list in the schema's order and blanks the preview;
// does nothing while no file is connected.  Database errors propagate.
void StartPage::update_table_list() {
  dbfile = controller.pathfile;
  if (dbfile.empty()) return;
  std::vector<std::string> names;
  {
    db::Connection c(dbfile);
    names = db::table_names(c);
  }
  lstb.call({"delete", 0, "end"});
  text6.call({"delete", "1.0", "end"});
  text8.call({"delete", "1.0", "end"});
  insert_names(lstb, names, "end");
}

// Deletes every row of the selected table after a question, then reloads
// the list and empties createtbl.  Database errors propagate.
void StartPage::btn_tbldtclear() {
  tblname = controller.tblname;
  if (tblname.empty()) {
    dialogs().error("エラー", "正しいテーブル名をコピペしてください。");
    interp().call({"focus", ent3.path()});
    return;
  }
  db::Connection c(pathfile);
  const std::vector<std::string> names = db::table_names(c);
  if (std::find(names.begin(), names.end(), tblname) == names.end()) {
    dialogs().error("エラー", "指定されたテーブルは存在しません。");
    return;
  }
  if (!dialogs().ask_yes_no("確認", "テーブル '" + tblname + "' の全てのデータを削除しますか？")) return;
  c.execute("DELETE FROM " + db::quote_identifier(tblname));
  c.commit();
  lstb.call({"delete", 0, "end"});
  insert_names(lstb, db::table_names(c), "end");
  createtbl.call({"delete", 0, "end"});
}

// Runs the statement typed in createtbl once its text passes the checks,
// then reloads the list (newest table on top) and empties createtbl.
void StartPage::btn_createtbl() {
  const std::string statement = entry_text(createtbl);
  dbname = entry_text(ent1);
  if (dbname.empty()) {
    dialogs().warning("警告", ".dbファイルを選んでください。");
    return;
  }
  if (statement.empty()) {
    dialogs().error("エラー", "何か入力してください。");
    return;
  }
  if (count_column_definitions(statement) > 20) {
    dialogs().error("エラー", "カラム数は20個までです。");
    return;
  }
  if (!contains_id_primary_key(statement)) {
    dialogs().error("エラー", "id INTEGER PRIMARY KEY が含まれていません。");
    return;
  }
  // Without a connected file there is nothing to create the table in.
  if (pathfile.empty()) return;

  try {
    db::Connection c(pathfile);
    c.execute(without_double_quotes(statement));
    c.commit();
    dialogs().info("成功", "テーブルを作成しました。");
  } catch (const db::OperationalError& e) {
    if (std::string(e.what()).find("already exists") != std::string::npos) {
      dialogs().error("エラー", "同じテーブル名がすでに存在します。");
      createtbl.call({"delete", 0, "end"});
    } else {
      dialogs().error("データベースエラー", sqlite_error_text(e));
    }
  } catch (const db::DatabaseError&) {
    // Refused before it ran (a second statement) or not a database: the
    // list is reloaded below without a message.
  }

  lstb.call({"delete", 0, "end"});
  try {
    std::vector<std::string> names;
    {
      db::Connection c(pathfile);
      names = db::table_names(c);
    }
    insert_names(lstb, names, 0);
  } catch (const db::DatabaseError& e) {
    dialogs().error("データベースエラー", sqlite_error_text(e));
  }
  createtbl.call({"delete", 0, "end"});
}

}  // namespace pages
