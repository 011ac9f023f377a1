// Reading, checking and writing UTF-8, one code point at a time.  The one
// decoder of the program's text: the text forms, the Unicode helpers and
// the SQLite layer's check of stored text all read text the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// Decodes the code point that starts at byte `pos` of `s` and moves `pos`
// past it.  Requires pos < s.size().  An ill-formed sequence (a stray
// byte, a truncated, overlong or surrogate form, a value above U+10FFFF) is
// read as U+FFFD and skipped as a whole: its maximal ill-formed prefix.
char32_t next_code_point(std::string_view s, std::size_t& pos);

// Appends the UTF-8 encoding of `c` to `out`; a surrogate or a value above
// U+10FFFF, which UTF-8 cannot hold, is written as U+FFFD.
void append_utf8(std::string& out, char32_t c);

// Skips ASCII bytes of p[0, n) from index `i`, eight at a time; returns the
// index of the first byte at or after `i` that may not be ASCII (the ones
// in the last seven bytes are not looked at).
std::size_t skip_ascii(const unsigned char* p, std::size_t i, std::size_t n);

// True when `bytes` is well-formed UTF-8.
bool is_valid_utf8(std::string_view bytes);

// `bytes` with each maximal ill-formed subsequence replaced by one U+FFFD.
std::string replace_invalid_utf8(std::string_view bytes);

}  // namespace text
