// Writing names into statement text.  Table and column names never travel as
// parameters, so every statement that names one builds it with these two.
#pragma once

#include <string>
#include <string_view>

namespace db {

// `name` as an SQL quoted identifier: in double quotes, each " doubled.
std::string quote_identifier(std::string_view name);

// `text` as an SQL string literal: in single quotes, each ' doubled.
std::string quote_literal(std::string_view text);

// True when `word` is one of SQLite's keywords (letter case ignored).
bool is_keyword(std::string_view word);

}  // namespace db
