/*
 * Wraps a statement whose first step has already run and hands out its rows lazily: has_row_ says
 * whether a row is ready and row_taken_ whether it was handed out, so a fetch steps only after the
 * previous row was read.
 */
#include "db/cursor.h"

#include <utility>

namespace db {

Cursor::Cursor(Statement statement, bool has_row)
    : statement_(std::move(statement)), names_(statement_.column_names()), has_row_(has_row) {}

const std::vector<std::string>& Cursor::column_names() const { return names_; }

bool Cursor::at_row() {
  // Once a step returns false, has_row_ stays false, so no step runs after the statement is done.
  if (row_taken_ && has_row_) {
    has_row_ = statement_.step();
    row_taken_ = false;
  }
  return has_row_;
}

std::optional<Row> Cursor::fetchone() {
  if (!at_row()) return std::nullopt;
  // Taken only once read: a row that fails to read fails again.
  Row row = statement_.row();
  row_taken_ = true;
  return row;
}

bool Cursor::next() {
  if (!at_row()) return false;
  row_taken_ = true;
  return true;
}

std::vector<Row> Cursor::fetchall() {
  std::vector<Row> rows;
  while (std::optional<Row> row = fetchone()) rows.push_back(std::move(*row));
  return rows;
}

}  // namespace db
