// Walking and building UTF-8 strings one code point at a time.  Used by the
// text forms and the Unicode helpers so that both read text the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// Decodes the code point that starts at byte `pos` of `s` and moves `pos`
// past it.  Requires pos < s.size().  A byte that does not start a valid
// sequence is read as U+FFFD and skipped on its own.
char32_t next_code_point(std::string_view s, std::size_t& pos);

// Appends the UTF-8 encoding of `c` to `out`; a surrogate or a value above
// U+10FFFF, which UTF-8 cannot hold, is written as U+FFFD.
void append_utf8(std::string& out, char32_t c);

}  // namespace text
