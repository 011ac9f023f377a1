// The result of one Connection::execute: the statement with its first step
// already taken, read row by row.  A cursor must not outlive its connection.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/statement.h"
#include "db/value.h"

namespace db {

class Cursor {
 public:
  // Takes over `statement`, whose first step has been taken; `has_row` is
  // what that step returned.
  Cursor(Statement statement, bool has_row);

  // The names of the result columns (empty for a statement without any).
  const std::vector<std::string>& column_names() const;

  // The next row, or nothing when all rows have been read.  Throws as
  // Statement::step and Statement::row do.
  std::optional<Row> fetchone();

  // All rows not read yet.
  std::vector<Row> fetchall();

  // Moves to the next row without copying it out (the first call to the
  // first row): false when all rows have been read.  Its values are then
  // read with value() until the next move.  Throws as Statement::step does.
  bool next();
  // The number of result columns.
  int column_count() const { return static_cast<int>(names_.size()); }
  // Value `i` (from 0) of the row next() moved to, where SQLite holds it;
  // valid until the next move.  Throws as Statement::column does.
  ValueView value(int i) const { return statement_.column_view(i); }

 private:
  // Steps past the row handed out last, if any; true when a row is ready.
  bool at_row();

  Statement statement_;
  std::vector<std::string> names_;
  bool has_row_;
  // The current row has been handed out, so the next fetch steps first.
  bool row_taken_ = false;
};

}  // namespace db
