// Reading the bits of statement text that SQLite's own tokenizer does not
// tell the layer: where blanks and comments end, and which keyword a
// statement starts with.
#pragma once

#include <cstddef>
#include <string_view>

namespace db {

// The position of the first byte at or after `pos` in `sql` that is neither
// white space nor part of a -- or /* */ comment (sql.size() when none).  An
// unterminated /* comment runs to the end of the text, as in SQLite.
std::size_t skip_blanks_and_comments(std::string_view sql, std::size_t pos = 0);

// True when `sql` holds nothing but white space and comments.
bool only_blanks_and_comments(std::string_view sql);

// True when the first keyword of `sql` (after blanks and comments) is INSERT,
// UPDATE, DELETE or REPLACE, in any letter case.
bool starts_with_dml_keyword(std::string_view sql);

}  // namespace db
