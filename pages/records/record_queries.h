// The statements through which the record browser reads a table.  Every
// view selects all columns of the table with the row's ROWID in front,
// under a name the table does not shadow, so that each tree item knows
// exactly which row it shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"

namespace pages {


// How the views of one table read its rows.
struct RowQuery {
  std::string table;
  std::string rowid;  // from db::rowid_name(); "" when the ROWID cannot be reached
  // The columns selected, in order; empty selects them all with *.
  std::vector<std::string> columns = {};

  // True when the statements below put the ROWID in front of the columns.
  bool leading_rowid() const { return !rowid.empty(); }

  // SELECT "table".rowid, "c1", "c2", ... FROM "table" (without the ROWID
  // when it cannot be reached; * when no columns are given).
  std::string select_all() const;
  // The newest `limit` rows, highest ROWID first.
  std::string newest(int limit) const;
  // The rows where any of `columns` is LIKE its parameter, newest first.
  std::string keyword(const std::vector<std::string>& columns) const;
  // The rows whose date column lies BETWEEN two parameters, newest first.
  // The column is qualified with the table, so that a table without it is
  // an error rather than a comparison with the text 'date'.
  std::string date_range() const;
  // The rows whose date's "%Y-%m" equals the parameter, in table order.
  std::string month() const;
  // The row whose ROWID equals the parameter.
  std::string by_rowid() const;
  // Deletes the row whose ROWID equals the parameter.
  std::string delete_by_rowid() const;
  // Sets each of `columns` to its parameter in the row whose `key` column
  // holds the next parameter (NULL included) and whose ROWID equals the
  // last one.
  std::string update_by_key_and_rowid(const std::vector<std::string>& columns, const std::string& key) const;
};

// The table's column names as PRAGMA table_info gives them, in order.
std::vector<std::string> column_names(db::Connection& c, const std::string& table);
// The RowQuery of `table` with the columns `columns` (as column_names()
// gives them), its ROWID name chosen from them.
RowQuery row_query(const std::string& table, const std::vector<std::string>& columns);
// The same with the columns read from the table.
RowQuery row_query(db::Connection& c, const std::string& table);

// SELECT COUNT(*) FROM "table".
std::string count_sql(std::string_view table);
// The month counts: "%Y-%m" of the date column as year_month and COUNT(*),
// newest month first, the rows without a readable date last.
std::string month_counts_sql(std::string_view table);

}  // namespace pages
