/*
 * Quotes SQL identifiers and string literals by doubling the enclosing quote character inside
 * them, and asks SQLite whether a word is a keyword.
 */
#include "db/quote.h"

#include <sqlite3.h>

#include <climits>

namespace db {
namespace {

// `s` between two `q` characters, each `q` inside written twice.
std::string enclose(std::string_view s, char q) {
  std::string out;
  out.reserve(s.size() + 2);
  out += q;
  for (char c : s) {
    if (c == q) out += q;
    out += c;
  }
  out += q;
  return out;
}

}  // namespace

std::string quote_identifier(std::string_view name) { return enclose(name, '"'); }

std::string quote_literal(std::string_view text) { return enclose(text, '\''); }

bool is_keyword(std::string_view word) {
  // Guards the narrowing to int that sqlite3_keyword_check takes; a word of INT_MAX bytes or more
  // is reported as no keyword.
  return word.size() < static_cast<std::size_t>(INT_MAX) &&
         sqlite3_keyword_check(word.data(), static_cast<int>(word.size())) != 0;
}

}  // namespace db
