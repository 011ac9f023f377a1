/*
 * Runs schema queries through Connection::execute and turns their rows into plain C++ values;
 * table names go into the statement text through quote_identifier rather than as parameters.
 * text_of and integer_of read a cell of the expected type and give "" or 0 for NULL or any other
 * type, so a NULL cell never throws.
 */
#include "db/schema.h"

#include "db/quote.h"
#include "text/ascii.h"

namespace db {
namespace {

std::string text_of(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  return std::string();
}

std::int64_t integer_of(const Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  return 0;
}

}  // namespace

std::vector<std::string> table_names(Connection& c) {
  std::vector<std::string> out;
  Cursor cur = c.execute("SELECT tbl_name FROM sqlite_master WHERE type = 'table'");
  while (auto row = cur.fetchone()) out.push_back(text_of(row->at(0)));
  return out;
}

std::string newest_rows_sql(std::string_view table, int limit) {
  return "SELECT * FROM " + quote_identifier(table) + " ORDER BY ROWID DESC LIMIT " + std::to_string(limit);
}

std::string rowid_name(const std::vector<std::string>& columns) {
  for (const char* name : {"rowid", "oid", "_rowid_"}) {
    bool shadowed = false;
    // Compared after ASCII lower-casing, as SQLite resolves names: columns {"RowId", "x"} shadow
    // rowid, so oid is returned.
    for (const std::string& c : columns) shadowed = shadowed || text::ascii_lower(c) == name;
    if (!shadowed) return name;
  }
  return "";
}

std::vector<std::string> result_columns(Connection& c, std::string_view table) {
  // LIMIT 1 keeps the single step that execute takes cheap; only the column names, known right
  // after prepare, are read.
  return c.execute("SELECT * FROM " + quote_identifier(table) + " LIMIT 1").column_names();
}

std::vector<ColumnInfo> table_info(Connection& c, std::string_view table) {
  std::vector<ColumnInfo> out;
  Cursor cur = c.execute("PRAGMA table_info(" + quote_identifier(table) + ")");
  while (auto row = cur.fetchone()) {
    ColumnInfo info;
    info.cid = integer_of(row->at(0));
    info.name = text_of(row->at(1));
    info.type = text_of(row->at(2));
    info.notnull = integer_of(row->at(3)) != 0;
    // Kept as a Value so NULL, meaning no default, stays distinct from any text default.
    info.dflt_value = row->at(4);
    info.pk = integer_of(row->at(5));
    out.push_back(std::move(info));
  }
  return out;
}

}  // namespace db
