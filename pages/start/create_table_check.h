// Checks made on a typed CREATE TABLE statement before it runs: how many
// columns it defines, and whether it names its id key.  Both read the text
// alone; nothing here touches a database.
#pragma once

#include <string_view>

namespace pages {

// The number of column definitions in `statement`.
//
// The column list is the first parenthesised group of the text.  A text
// without a parenthesis counts 0, and so does one where the word AS comes
// before the first parenthesis (CREATE TABLE ... AS SELECT takes its columns
// from a query, not from a list).
//
// The list is cut at the commas that stand directly in it; commas nested
// deeper, as in varchar(20), DEFAULT (1,2) or CHECK(a IN (1,2)), do not cut.
// Every part that holds something counts as one column, except a table
// constraint: a part whose first word, unquoted and in any letter case, is
// CONSTRAINT, PRIMARY, UNIQUE, CHECK or FOREIGN.
//
// Text inside '...', "...", `...` and [...] and inside -- and /* */ comments
// is never taken for a parenthesis, a comma or a word.  A quote, a comment or
// a list that is left open runs to the end of the text.
int count_column_definitions(std::string_view statement);

// True when `statement`, lower-cased, contains "id integer primary key" with
// single blanks, wherever it stands: in any letter case, at the end of a
// longer name such as userid, or inside a comment.
bool contains_id_primary_key(std::string_view statement);

}  // namespace pages
