#include "pages/start/create_table_check.h"

#include <array>
#include <string>

#include "db/sql_scan.h"
#include "text/ascii.h"

namespace pages {
namespace {

enum class Kind { word, quoted, open, close, comma, other, end };

struct Token {
  Kind kind;
  std::string_view text;
  std::size_t end;  // the position just after the token
};

// True for the bytes SQLite lets a bare name or keyword consist of (ASCII
// letters, digits, _ and $, and every byte of a non-ASCII character).
bool is_word_byte(char c) {
  const char l = text::ascii_lower(c);
  return (l >= 'a' && l <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// The position just after the quoted text that opens at `pos` with `quote`;
// a doubled quote character stands for itself and does not close it.
std::size_t quoted_end(std::string_view s, std::size_t pos, char quote) {
  std::size_t i = pos + 1;
  for (;;) {
    const std::size_t close = s.find(quote, i);
    if (close == std::string_view::npos) return s.size();
    if (close + 1 < s.size() && s[close + 1] == quote) {
      i = close + 2;
      continue;
    }
    return close + 1;
  }
}

// The token at or after `pos`, blanks and comments skipped.
Token next_token(std::string_view s, std::size_t pos) {
  pos = db::skip_blanks_and_comments(s, pos);
  if (pos >= s.size()) return {Kind::end, {}, s.size()};
  const char c = s[pos];
  std::size_t end = pos + 1;
  Kind kind = Kind::other;
  if (c == '\'' || c == '"' || c == '`') {
    kind = Kind::quoted;
    end = quoted_end(s, pos, c);
  } else if (c == '[') {
    kind = Kind::quoted;
    const std::size_t close = s.find(']', pos + 1);
    end = close == std::string_view::npos ? s.size() : close + 1;
  } else if (c == '(') {
    kind = Kind::open;
  } else if (c == ')') {
    kind = Kind::close;
  } else if (c == ',') {
    kind = Kind::comma;
  } else if (is_word_byte(c)) {
    kind = Kind::word;
    while (end < s.size() && is_word_byte(s[end])) ++end;
  }
  return {kind, s.substr(pos, end - pos), end};
}

// True when `word`, in any letter case, is `lower` (given in lower case).
bool is_keyword(std::string_view word, std::string_view lower) { return text::ascii_lower(word) == lower; }

// True when `t` is the first word of a table constraint.
bool starts_table_constraint(const Token& t) {
  static constexpr std::array<std::string_view, 5> kWords = {"constraint", "primary", "unique", "check",
                                                             "foreign"};
  if (t.kind != Kind::word) return false;
  for (std::string_view w : kWords) {
    if (is_keyword(t.text, w)) return true;
  }
  return false;
}

// The position just after the parenthesis that opens the column list, or
// npos when the text has no such list.
std::size_t column_list_start(std::string_view s) {
  std::size_t pos = 0;
  for (;;) {
    const Token t = next_token(s, pos);
    if (t.kind == Kind::end) return std::string_view::npos;
    if (t.kind == Kind::word && is_keyword(t.text, "as")) return std::string_view::npos;
    pos = t.end;
    if (t.kind == Kind::open) return pos;
  }
}

// `s` with ASCII letters lower-cased and the Kelvin sign written as k: the
// one character outside ASCII whose lower case is an ASCII letter that the
// id test looks for.  (The dotted capital I lower-cases to i with a
// combining dot, which never completes the words.)
std::string lower_for_search(std::string_view s) {
  static constexpr std::string_view kKelvin = "\xE2\x84\xAA";
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, kKelvin.size(), kKelvin) == 0) {
      out += 'k';
      i += kKelvin.size() - 1;
      continue;
    }
    out += text::ascii_lower(s[i]);
  }
  return out;
}

}  // namespace

int count_column_definitions(std::string_view statement) {
  std::size_t pos = column_list_start(statement);
  if (pos == std::string_view::npos) return 0;
  int columns = 0;
  int depth = 0;  // parentheses open inside the list
  bool part_started = false;
  bool part_is_constraint = false;
  auto end_part = [&] {
    if (part_started && !part_is_constraint) ++columns;
    part_started = false;
  };
  for (;;) {
    const Token t = next_token(statement, pos);
    pos = t.end;
    if (t.kind == Kind::end || (depth == 0 && t.kind == Kind::close)) break;
    if (depth == 0 && t.kind == Kind::comma) {
      end_part();
      continue;
    }
    if (!part_started) {
      part_started = true;
      part_is_constraint = starts_table_constraint(t);
    }
    if (t.kind == Kind::open) ++depth;
    if (t.kind == Kind::close) --depth;
  }
  end_part();
  return columns;
}

bool contains_id_primary_key(std::string_view statement) {
  return lower_for_search(statement).find("id integer primary key") != std::string::npos;
}

}  // namespace pages
