// Moving a table's rows between an SQLite database and a CSV file, without
// any toolkit: the import and the export behind the database page's CSV
// buttons, callable on their own by tests and benchmarks.
#pragma once

#include <string>

#include "db/connection.h"

namespace pages {

// How an import treats the table it fills.
enum class ImportMode {
  append,    // add the records to the table as it is
  recreate,  // drop the table and create it anew from the header, TEXT columns
};

// Loads the CSV file at `csv_path` into `table` of `conn`: the first row
// names the columns, every further row is one record whose fields are bound
// as text.  All of it (the drop and the create of `recreate`, every insert)
// is one transaction, begun here and committed once at the end, so `conn`
// must have no transaction open.  On any failure the transaction is rolled
// back, leaving the table and its rows as they were, and the failure is
// thrown: csv::Error for an unreadable file, invalid UTF-8, a row whose
// field count differs from the header's, and an empty file (with an empty
// description); db::DatabaseError for what SQLite refuses.
void import_csv(db::Connection& conn, const std::string& table, const std::string& csv_path,
                ImportMode mode);

// Writes `table` of `conn` to the file `target`: the column names, then
// every row as SQLite returns it, each value in its CSV field form.  The
// file written is the one `target` names once symbolic links are followed;
// an existing one must be a regular file that the user may write, else
// std::system_error is thrown and it stays untouched.  The rows are
// streamed into a staged file that takes the target's place only when all
// of it is written and on disk (renamed over it, or copied into it where
// the folder is not writable or the target has other names, so that its
// owner, permissions and links stay); on failure, or when the process dies
// first, the target stays as it was and no other file is left.  Throws
// db::DatabaseError for a failure of the query (a missing table, text that
// is not UTF-8, ...), csv::Error when the file cannot be created or
// written (the message names it), std::system_error when the target may
// not be written or cannot be replaced.
void export_csv(db::Connection& conn, const std::string& table, const std::string& target);

}  // namespace pages
