// What the record browser reads out of the cell texts of its tree: the
// sort order of a column and the value of a cell read back as a record key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

namespace pages {

// The positions 0 .. n-1 of `cells` in sorted order.  When every cell
// converts to a number (text::parse_number) the cells are ordered by that
// number, otherwise by their texts code point by code point; ascending, or
// descending when `descending`.  Equal keys keep their order in both
// directions.  Not-a-number sorts after every other number ascending, and
// so first descending.
std::vector<std::size_t> sorted_order(const std::vector<std::string>& cells, bool descending);

// A cell read back as a value: a whole number (text::parse_whole) becomes
// that integer, every other text stays text.
db::Value read_back(const std::string& cell);

// A read-back value as a message writes it: an integer in decimal, a text
// unchanged.
std::string message_form(const db::Value& v);

}  // namespace pages

namespace pages {

// The id of a tree item that shows the row with that ROWID: the refill's
// generation, ":" and the ROWID, so that ids of one refill never meet ids
// of the rows it replaces.
std::string item_id(unsigned long generation, std::int64_t rowid);
// Room for any item id.
constexpr std::size_t kItemIdSize = 48;
// The same written into `buffer` (kItemIdSize bytes), without an allocation.
std::string_view write_item_id(char* buffer, unsigned long generation, std::int64_t rowid);
// The ROWID an item id carries; nothing for an id the toolkit chose.
std::optional<std::int64_t> item_rowid(const std::string& item);

}  // namespace pages
