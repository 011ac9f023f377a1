#include "pages/records/record_queries.h"

#include "db/quote.h"
#include "db/schema.h"
#include "text/ascii.h"

namespace pages {

std::string RowQuery::select_all() const {
  const std::string t = db::quote_identifier(table);
  std::string list;
  // Joins the quoted columns with ", ". The empty check tells whether a separator is due.
  for (const std::string& c : columns) list += (list.empty() ? "" : ", ") + db::quote_identifier(c);
  if (list.empty()) list = "*";
  // Without a reachable ROWID only the columns are selected, so the rows carry no key in front.
  if (rowid.empty()) return "SELECT " + list + " FROM " + t;
  return "SELECT " + t + "." + rowid + ", " + list + " FROM " + t;
}

std::string RowQuery::newest(int limit) const {
  return select_all() + " ORDER BY ROWID DESC LIMIT " + std::to_string(limit);
}

// Binds one parameter per column, in the order of `columns`: {a, b} gives "a" LIKE ? OR "b" LIKE
// ?.
std::string RowQuery::keyword(const std::vector<std::string>& columns) const {
  std::string where;
  for (const std::string& c : columns) {
    if (!where.empty()) where += " OR ";
    where += db::quote_identifier(c) + " LIKE ?";
  }
  return select_all() + " WHERE " + where + " ORDER BY ROWID DESC";
}

std::string RowQuery::date_range() const {
  return select_all() + " WHERE " + db::quote_identifier(table) + "." + db::quote_identifier("date") +
         " BETWEEN ? AND ? ORDER BY ROWID DESC";
}

std::string RowQuery::month() const {
  // The format stands in double quotes: SQLite reads it as a text literal
  // unless a column bears that name.
  return select_all() + " WHERE strftime(\"%Y-%m\", " + db::quote_identifier("date") + ") = ?";
}

std::string RowQuery::by_rowid() const {
  return select_all() + " WHERE " + db::quote_identifier(table) + "." + rowid + " = ?";
}

std::string RowQuery::delete_by_rowid() const {
  const std::string t = db::quote_identifier(table);
  return "DELETE FROM " + t + " WHERE " + t + "." + rowid + " = ?";
}

std::string RowQuery::update_by_key_and_rowid(const std::vector<std::string>& columns, const std::string& key) const {
  const std::string t = db::quote_identifier(table);
  // Parameters run one per column in `columns`, then the key's value, then the ROWID, so columns
  // {a, b} take four.
  std::string set;
  for (const std::string& c : columns) {
    if (!set.empty()) set += ", ";
    set += db::quote_identifier(c) + " = ?";
  }
  // IS rather than =: a key that holds NULL still matches its own value.
  return "UPDATE " + t + " SET " + set + " WHERE " + db::quote_identifier(key) + " IS ? AND " + t + "." + rowid +
         " = ?";
}

std::vector<std::string> column_names(db::Connection& c, const std::string& table) {
  std::vector<std::string> names;
  for (const db::ColumnInfo& info : db::table_info(c, table)) names.push_back(info.name);
  return names;
}

RowQuery row_query(const std::string& table, const std::vector<std::string>& columns) {
  // The aggregate's order is table, rowid, columns.
  return {table, db::rowid_name(columns), columns};
}

RowQuery row_query(db::Connection& c, const std::string& table) { return row_query(table, column_names(c, table)); }

std::string count_sql(std::string_view table) { return "SELECT COUNT(*) FROM " + db::quote_identifier(table); }

// strftime yields NULL for a date it cannot read, and SQLite sorts NULL lowest, so those rows form
// one group that DESC places last.
std::string month_counts_sql(std::string_view table) {
  return "SELECT strftime('%Y-%m', " + db::quote_identifier("date") + ") AS year_month, COUNT(*) FROM " +
         db::quote_identifier(table) + " GROUP BY year_month ORDER BY year_month DESC";
}

}  // namespace pages
