#include "pages/records/record_tree.h"

#include <string>
#include <vector>

#include "pages/records/record_cells.h"
#include "text/value_forms.h"

namespace pages {
namespace {

void append_with(widgets::TreeView& tree, const db::Row& row, bool leading_rowid, unsigned long generation,
                 std::vector<std::string>& cells) {
  cells.clear();
  for (std::size_t i = leading_rowid ? 1 : 0; i < row.size(); ++i) cells.push_back(text::cell_form(row[i]));
  const auto* rowid = leading_rowid ? std::get_if<std::int64_t>(&row.front()) : nullptr;
  tree.append(cells, rowid ? item_id(generation, *rowid) : std::string());
}

}  // namespace

void append_record(widgets::TreeView& tree, const db::Row& row, bool leading_rowid, unsigned long generation) {
  std::vector<std::string> cells;
  append_with(tree, row, leading_rowid, generation, cells);
}

void refill_records(widgets::TreeView& tree, db::Cursor& cursor, bool leading_rowid, unsigned long generation) {
  const std::vector<std::string> old = tree.items();
  std::vector<std::string> cells;
  try {
    while (const std::optional<db::Row> row = cursor.fetchone()) append_with(tree, *row, leading_rowid, generation, cells);
  } catch (...) {
    const std::vector<std::string> all = tree.items();
    tree.widget().call({"delete", std::vector<std::string>(all.begin() + static_cast<long>(old.size()), all.end())});
    throw;
  }
  if (!old.empty()) tree.widget().call({"delete", old});
}

}  // namespace pages
