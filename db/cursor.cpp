#include "db/cursor.h"

#include <utility>

namespace db {

Cursor::Cursor(Statement statement, bool has_row)
    : statement_(std::move(statement)), names_(statement_.column_names()), has_row_(has_row) {}

const std::vector<std::string>& Cursor::column_names() const { return names_; }

std::optional<Row> Cursor::fetchone() {
  if (row_taken_ && has_row_) {
    has_row_ = statement_.step();
    row_taken_ = false;
  }
  if (!has_row_) return std::nullopt;
  Row row = statement_.row();
  row_taken_ = true;
  return row;
}

std::vector<Row> Cursor::fetchall() {
  std::vector<Row> rows;
  while (std::optional<Row> row = fetchone()) rows.push_back(std::move(*row));
  return rows;
}

}  // namespace db
