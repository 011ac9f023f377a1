/*
 * Scans SQL text byte by byte for what the connection layer decides before SQLite runs it.
 * skip_blanks_and_comments steps over ASCII white space and both comment forms, treating an
 * unterminated comment as running to the end; starts_with_dml_keyword takes the run of ASCII
 * letters after that point and compares it case-insensitively with the four DML keywords.
 */
#include "db/sql_scan.h"

#include <array>
#include <cctype>

namespace db {
namespace {

bool is_blank(char c) {
  // Only these five ASCII blanks; a vertical tab or any non-ASCII space ends the skip.
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The end of the comment that starts at `pos`, or `pos` itself when none
// starts there.
std::size_t comment_end(std::string_view sql, std::size_t pos) {
  const std::string_view rest = sql.substr(pos);
  if (rest.substr(0, 2) == "--") {
    // A -- comment ends just past its newline, or at the end of the text when no newline follows.
    const std::size_t nl = sql.find('\n', pos + 2);
    return nl == std::string_view::npos ? sql.size() : nl + 1;
  }
  if (rest.substr(0, 2) == "/*") {
    const std::size_t close = sql.find("*/", pos + 2);
    return close == std::string_view::npos ? sql.size() : close + 2;
  }
  return pos;
}

// True when `word`, upper-cased, equals `upper` (which is upper case).
bool equal_upper(std::string_view word, std::string_view upper) {
  if (word.size() != upper.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    // Cast to unsigned char first: std::toupper on a negative char, such as a UTF-8 byte, is
    // undefined.
    if (std::toupper(static_cast<unsigned char>(word[i])) != upper[i]) return false;
  }
  return true;
}

}  // namespace

std::size_t skip_blanks_and_comments(std::string_view sql, std::size_t pos) {
  while (pos < sql.size()) {
    if (is_blank(sql[pos])) {
      ++pos;
      continue;
    }
    const std::size_t end = comment_end(sql, pos);
    // Neither blank nor comment start: this is the first real byte.
    if (end == pos) break;
    pos = end;
  }
  return pos;
}

bool only_blanks_and_comments(std::string_view sql) {
  return skip_blanks_and_comments(sql) == sql.size();
}

bool starts_with_dml_keyword(std::string_view sql) {
  const std::size_t start = skip_blanks_and_comments(sql);
  std::size_t end = start;
  while (end < sql.size() && is_ascii_letter(sql[end])) ++end;
  const std::string_view word = sql.substr(start, end - start);
  static constexpr std::array<std::string_view, 4> kDml = {"INSERT", "UPDATE", "DELETE",
                                                           "REPLACE"};
  for (std::string_view k : kDml) {
    if (equal_upper(word, k)) return true;
  }
  return false;
}

}  // namespace db
