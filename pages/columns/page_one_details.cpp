// The two read-only parts of the column page: the tables that keep an
// auto-increment counter with their key column, and the details of the
// column selected in the column list.
#include <exception>
#include <iostream>
#include <stdexcept>

#include "db/schema.h"
#include "pages/columns/page_one.h"
#include "text/ascii.h"
#include "text/value_forms.h"
#include "widgets/entry_text.h"

namespace pages {

namespace {

// "True" or "False", as the details text writes a flag.
const char* flag_text(bool flag) { return flag ? "True" : "False"; }

// The details text of one column: type, NOT NULL flag, default and PK flag.
std::string details_text(const db::ColumnInfo& column) {
  return "型: " + column.type + ", NOT NULL: " + flag_text(column.notnull) +
         ", デフォルト: " + text::value_form(column.dflt_value) + ", PK: " + flag_text(column.pk != 0);
}

// The row of `columns` named exactly `name`; throws when there is none.
const db::ColumnInfo& find_column(const std::vector<db::ColumnInfo>& columns, const std::string& name) {
  for (const db::ColumnInfo& column : columns) {
    if (column.name == name) return column;
  }
  throw std::runtime_error("カラム「" + name + "」が見つかりません。");
}

}  // namespace

std::vector<AutoincrementPair> get_autoincrement_columns(const std::string& dbfile) {
  std::vector<AutoincrementPair> out;
  db::Connection c(dbfile);
  if (!c.execute("SELECT name FROM sqlite_master WHERE type='table' AND name='sqlite_sequence'").fetchone()) {
    return out;
  }
  std::vector<std::string> tables;
  for (const db::Row& row : c.execute("SELECT name FROM sqlite_sequence").fetchall()) {
    tables.push_back(text::value_form(row.at(0)));
  }
  for (const std::string& table : tables) {
    for (const db::ColumnInfo& column : db::table_info(c, table)) {
      if (text::ascii_lower(column.type) == "integer" && column.pk == 1) out.emplace_back(table, column.name);
    }
  }
  return out;
}

void PageOne::select_column(const std::string& event_text) {
  std::cout << event_text << std::endl;
  selection = current_selection();
  if (selection.empty()) return;
  const std::string name = lstc.call_str({"get", selection.front()});
  widgets::replace_entry_text(entc, name);
  widgets::replace_entry_text(entid, name);
  try {
    db::Connection c(dbfile);
    const std::vector<db::ColumnInfo> columns = db::table_info(c, tblname);
    widgets::replace_entry_text(entp, details_text(find_column(columns, name)));
  } catch (const std::exception& e) {
    dialogs().error("エラー", std::string("カラム情報の取得に失敗しました:\n") + e.what());
  }
}

}  // namespace pages
