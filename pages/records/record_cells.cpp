#include "pages/records/record_cells.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <optional>

#include "text/unicode.h"
#include "text/value_forms.h"

namespace pages {
namespace {

// The number keys of every cell, or nothing when one cell is no number.
std::optional<std::vector<double>> number_keys(const std::vector<std::string>& cells) {
  std::vector<double> keys;
  keys.reserve(cells.size());
  for (const std::string& c : cells) {
    std::optional<double> v = text::parse_number(c);
    if (!v) return std::nullopt;
    keys.push_back(*v);
  }
  return keys;
}

// A strict weak order on doubles with not-a-number above everything.
bool number_less(double a, double b) {
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

template <class Less>
std::vector<std::size_t> stable_order(std::size_t n, bool descending, Less less) {
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (descending)
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return less(b, a); });
  else
    std::stable_sort(order.begin(), order.end(), less);
  return order;
}

}  // namespace

std::vector<std::size_t> sorted_order(const std::vector<std::string>& cells, bool descending) {
  if (const auto keys = number_keys(cells))
    return stable_order(cells.size(), descending,
                        [&k = *keys](std::size_t a, std::size_t b) { return number_less(k[a], k[b]); });
  // UTF-8 compared byte by byte (as unsigned chars) orders by code point.
  return stable_order(cells.size(), descending,
                      [&cells](std::size_t a, std::size_t b) { return cells[a] < cells[b]; });
}

db::Value read_back(const std::string& cell) {
  if (const auto v = text::parse_whole(cell)) return *v;
  return cell;
}

std::string message_form(const db::Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  return text::value_form(v);
}

}  // namespace pages

namespace pages {

std::string item_id(unsigned long generation, std::int64_t rowid) {
  char buffer[kItemIdSize];
  return std::string(write_item_id(buffer, generation, rowid));
}

std::string_view write_item_id(char* buffer, unsigned long generation, std::int64_t rowid) {
  char* const end = buffer + kItemIdSize;
  // Both numbers fit with room to spare; the colon's byte is kept back.
  char* p = std::to_chars(buffer, end - 1, generation).ptr;
  *p++ = ':';
  p = std::to_chars(p, end, rowid).ptr;
  return std::string_view(buffer, static_cast<std::size_t>(p - buffer));
}

std::optional<std::int64_t> item_rowid(const std::string& item) {
  const std::size_t colon = item.find(':');
  if (colon == std::string::npos) return std::nullopt;
  try {
    std::size_t used = 0;
    const long long v = std::stoll(item.substr(colon + 1), &used);
    if (used != item.size() - colon - 1) return std::nullopt;
    return v;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace pages
