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

 private:
  Statement statement_;
  std::vector<std::string> names_;
  bool has_row_;
  // The current row has been handed out, so the next fetch steps first.
  bool row_taken_ = false;
};

}  // namespace db
