// Rebuilding a table under a new definition: create "<table>_new" with the
// wanted column definitions, copy every row into it with one INSERT ...
// SELECT, drop the table and rename the new one to the old name.  The
// whole rebuild is one transaction, so a failure at any step (the "_new"
// name taken, duplicate ids, a view that blocks the rename, a lock)
// leaves the file exactly as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "db/schema.h"

namespace pages {

// What the rebuilt table holds: one definition per column ("name" type, or
// the key definition) and the quoted names of the columns copied, both in
// column order.
struct RebuildPlan {
  std::vector<std::string> definitions;
  std::vector<std::string> copied;
};

// Every column of `columns` except the one named exactly `dropped`, each
// with its name and declared type only.
RebuildPlan plan_without_column(const std::vector<db::ColumnInfo>& columns, const std::string& dropped);

// Every column with its name and declared type only, except that the one
// named exactly "id" becomes INTEGER PRIMARY KEY AUTOINCREMENT.
RebuildPlan plan_id_key(const std::vector<db::ColumnInfo>& columns);

// True when `columns` has one named exactly "id".
bool has_id_column(const std::vector<db::ColumnInfo>& columns);

// The four statements of the rebuild of `table` under `plan`, in order:
// CREATE TABLE of the new table, the copy, DROP TABLE, the rename.  The copy
// reads the rows in the order of the table's ROWID, reached under the name
// `rowid`, so that the rows keep their order of age; with `rowid` empty (a
// table without ROWID) in the order SQLite reads them.
std::vector<std::string> rebuild_statements(std::string_view table, const RebuildPlan& plan,
                                            const std::string& rowid = "");

// The name under which the ROWID of `table` is reached on `c`, or "" when
// the table has none (WITHOUT ROWID) or every name for it is a column's.
std::string reachable_rowid(db::Connection& c, std::string_view table);

// Runs the statements in one immediate transaction on `c` (which must have
// none open) and commits.  Throws the database layer's error on failure,
// after rolling everything back.
void rebuild_table(db::Connection& c, std::string_view table, const RebuildPlan& plan);

}  // namespace pages
