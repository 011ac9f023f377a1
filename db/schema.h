// The few statements about a database's schema that several pages share, so
// that each is written once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "db/value.h"

namespace db {

// The names of the file's tables (type 'table' in sqlite_master), in the
// schema's order.  Throws as Connection::execute does.
std::vector<std::string> table_names(Connection& c);

// SELECT * FROM "table" ORDER BY ROWID DESC LIMIT limit: the table's newest
// rows, highest ROWID first.
std::string newest_rows_sql(std::string_view table, int limit);

// The result column names of SELECT * on `table`, in column order; no row is
// read (the statement takes its first step).  Throws when the table does
// not exist.
std::vector<std::string> result_columns(Connection& c, std::string_view table);

// The first of rowid, oid and _rowid_ that no column of the table is named
// (letter case ignored, as SQLite resolves names), so that it reaches the
// table's ROWID; "" when all three are column names.
std::string rowid_name(const std::vector<std::string>& columns);

// One row of PRAGMA table_info.
struct ColumnInfo {
  std::int64_t cid = 0;
  std::string name;
  std::string type;       // the declared type as written; "" when none
  bool notnull = false;
  Value dflt_value;       // the default's SQL text, or NULL when there is none
  std::int64_t pk = 0;    // position in the primary key from 1; 0 when not in it
};

// PRAGMA table_info of `table`, in column order.  A table that does not
// exist gives no rows (SQLite reports no error for it).
std::vector<ColumnInfo> table_info(Connection& c, std::string_view table);

}  // namespace db
