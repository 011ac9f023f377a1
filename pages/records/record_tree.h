// Putting query rows into a record tree: one item a row, its values the
// cell texts of the row's values (text::cell_form), its id carrying the
// row's ROWID.  The one refill every view of the record browser uses.
#pragma once

#include <cstddef>
#include <cstdint>

#include "db/cursor.h"
#include "db/value.h"
#include "widgets/tree_view.h"

namespace pages {

// The longest cell text a tree item shows in full.  The tree measures every
// cell it draws, at each redraw: a cell of megabytes would keep the window
// busy for seconds on every selection.  A longer cell is shown by its start
// and a marker (text/shortened.h); the sort then orders it by that start.
constexpr std::size_t kCellTextLimit = 2000;

// Appends one item for `row` at the end of `tree`'s top level.  When
// `leading_rowid`, the row's first value is its ROWID: it is left out of
// the cells and names the item (item_id(generation, rowid)); otherwise, or
// when that value is no integer, Tk chooses the id.
void append_record(widgets::TreeView& tree, const db::Row& row, bool leading_rowid, unsigned long generation);

// Replaces the items of `tree` by one item for each row of `cursor`, in
// the cursor's order, as append_record makes them.  The new items go in
// behind the old ones, which are removed only once every row was read: no
// copy of a large result is held, and when reading fails the new items are
// removed again, the tree holds what it held before and the failure is
// thrown on.  `generation` must differ from the one of the items shown.
void refill_records(widgets::TreeView& tree, db::Cursor& cursor, bool leading_rowid, unsigned long generation);

}  // namespace pages
