// The record tree: the refill every view uses, the newest rows and the
// column sort.
#include <stdexcept>

#include "pages/records/page_two.h"
#include "pages/records/record_cells.h"
#include "pages/records/record_queries.h"
#include "pages/records/record_tree.h"

namespace pages {

// Without a tree, the cursor is read to its end and nothing is shown. Otherwise every refill
// passes a new, higher generation number to refill_records.
void PageTwo::refill(db::Cursor& cursor, bool leading_rowid) {
  if (!tree.valid()) {
    while (cursor.fetchone()) {
    }
    return;
  }
  refill_records(tree, cursor, leading_rowid, ++tree_generation_);
}

// The query runs before the tree is checked. Without a tree this throws, and the summary is not
// rebuilt.
void PageTwo::display_latest_100() {
  db::Connection c(dbfile);
  const RowQuery query = row_query(c, tblname);
  db::Cursor rows = c.execute(query.newest(100));
  if (!tree.valid()) throw std::runtime_error("the record browser has no record tree");
  refill(rows, query.leading_rowid());
  update_summary();
}

void PageTwo::sort_by_column(const std::string& col) {
  btn_new_record.configure({"-state", "disabled"});
  // A name not among tree_columns_ leaves the index past the end, so every cell compared is empty.
  std::size_t index = 0;
  while (index < tree_columns_.size() && tree_columns_[index] != col) ++index;
  const std::vector<std::string> items = tree.items();
  std::vector<std::string> cells;
  cells.reserve(items.size());
  for (const std::string& item : items) {
    std::vector<std::string> values = tree.values(item);
    // A row shorter than the index sorts as an empty text.
    cells.push_back(index < values.size() ? std::move(values[index]) : std::string());
  }
  // operator[] inserts false on a column's first use, so the first click sorts ascending and each
  // click flips the flag for the next one.
  bool& descending = sort_order[col];
  const bool reverse = descending;
  descending = !reverse;
  std::vector<std::string> sorted;
  sorted.reserve(items.size());
  // sorted_order gives item indices in sorted order, and the tree is then reordered to match them.
  for (std::size_t i : sorted_order(cells, reverse)) sorted.push_back(items[i]);
  tree.reorder(sorted);
}

}  // namespace pages
