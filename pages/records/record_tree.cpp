#include "pages/records/record_tree.h"

#include <string>
#include <string_view>
#include <vector>

#include "pages/records/record_cells.h"
#include "text/shortened.h"
#include "text/value_forms.h"

namespace pages {
namespace {

// Makes the cells and the id of one item where they can be kept from row
// to row, so that an append allocates nothing but the tree's own objects.
class ItemWriter {
 public:
  ItemWriter(bool leading_rowid, unsigned long generation) : leading_rowid_(leading_rowid), generation_(generation) {}

  // Appends the item for the row `values` (n of them, ROWID first when the
  // writer was made for that) to `tree`.
  void append(widgets::TreeView& tree, const db::ValueView* values, std::size_t n) {
    const std::size_t first = leading_rowid_ && n > 0 ? 1 : 0;
    cells_.resize(n - first);
    forms_.resize(n - first);
    for (std::size_t i = first; i < n; ++i) cells_[i - first] = cell_text(values[i], forms_[i - first]);
    std::string_view id;
    if (first == 1 && values[0].kind == db::ValueView::Kind::integer)
      id = write_item_id(id_, generation_, values[0].integer);
    tree.append(cells_.data(), cells_.size(), id);
  }

 private:
  // The text of a cell (text::cell_form): a text as it is held; any other
  // value's form written into `form`.  A text longer than kCellTextLimit is
  // shown by its start (text/shortened.h), written into `form` too.
  static std::string_view cell_text(const db::ValueView& v, std::string& form) {
    std::string_view cell = v.bytes;
    if (v.kind != db::ValueView::Kind::text) cell = form = text::cell_form(db::to_value(v));
    if (cell.size() <= kCellTextLimit) return cell;
    form = text::shortened(cell, kCellTextLimit);
    return form;
  }

  bool leading_rowid_;
  unsigned long generation_;
  std::vector<std::string_view> cells_;
  std::vector<std::string> forms_;
  char id_[kItemIdSize];
};

}  // namespace

void append_record(widgets::TreeView& tree, const db::Row& row, bool leading_rowid, unsigned long generation) {
  std::vector<db::ValueView> values;
  values.reserve(row.size());
  for (const db::Value& v : row) values.push_back(db::view_of(v));
  ItemWriter(leading_rowid, generation).append(tree, values.data(), values.size());
}

void refill_records(widgets::TreeView& tree, db::Cursor& cursor, bool leading_rowid, unsigned long generation) {
  const tk::Obj old = tree.item_list();
  ItemWriter writer(leading_rowid, generation);
  std::vector<db::ValueView> values(static_cast<std::size_t>(cursor.column_count()));
  try {
    while (cursor.next()) {
      for (std::size_t i = 0; i < values.size(); ++i) values[i] = cursor.value(static_cast<int>(i));
      writer.append(tree, values.data(), values.size());
    }
  } catch (...) {
    tree.remove_after(tree.widget().interp().list_length(old));
    throw;
  }
  tree.remove(old);
}

}  // namespace pages
