// One prepared SQLite statement, owned for its whole life: binding values,
// stepping through its rows and reading them as db::Value.
#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

namespace db {

class Statement {
 public:
  // Takes ownership of `handle` (which may be null for a text with no
  // statement in it: such a statement has no columns and no rows).
  explicit Statement(sqlite3_stmt* handle);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds `v` to parameter `index1` (counted from 1): NULL, integer, real,
  // UTF-8 text or blob.  Throws DatabaseError for a bad index or size.
  void bind(int index1, const Value& v);

  // Binds values[i] to parameter i + 1.  Throws DatabaseError (code -1) when
  // the statement takes a different number of parameters.
  void bind_all(const std::vector<Value>& values);

  // Binds texts[i] as UTF-8 text to parameter i + 1 without copying it:
  // SQLite reads the texts where they are, so they must stay valid and
  // unchanged until the statement is reset, rebound or destroyed.  An empty
  // view binds an empty text, never NULL.  Throws DatabaseError (code -1)
  // when the statement takes a different number of parameters, and for a
  // text too long for SQLite.
  void bind_texts_in_place(const std::vector<std::string_view>& texts);

  // Rewinds the statement so it can run again and clears its bindings.
  void reset();

  // Rewinds the statement so it can run again; its bindings stay.
  void rewind();

  // Runs the statement to its next row: true when a row is ready, false when
  // it is done.  Throws OperationalError or DatabaseError on failure.
  bool step();

  // The result columns: their count and names, known right after prepare.
  int column_count() const;
  std::string column_name(int i) const;
  std::vector<std::string> column_names() const;

  // Column `i` (from 0) of the current row.  Text that is not valid UTF-8
  // throws OperationalError (code -1) naming the column.
  Value column(int i) const;
  // The same without a copy: the view is valid until the statement steps,
  // rewinds or goes.  Throws as column() does.
  ValueView column_view(int i) const;

  // All columns of the current row, as column() reads them.
  Row row() const;

  // True when the statement's first keyword is INSERT, UPDATE, DELETE or
  // REPLACE (the statements that open a transaction first).  Found once,
  // when the statement is made.
  bool is_dml() const { return dml_; }

 private:
  // The connection the statement belongs to (for error messages).
  sqlite3* connection() const;
  // Throws DatabaseError (code -1) unless the statement takes `count`
  // parameters.
  void check_parameter_count(std::size_t count) const;

  sqlite3_stmt* stmt_;
  bool dml_;
};

}  // namespace db
