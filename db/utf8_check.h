// Checking stored text for valid UTF-8 before it leaves the SQLite layer, and
// showing bad text readably in the error that reports it.
#pragma once

#include <string>
#include <string_view>

namespace db {

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// `bytes` with each maximal ill-formed subsequence replaced by one U+FFFD,
// the usual way decoders substitute.
std::string replace_invalid_utf8(std::string_view bytes);

}  // namespace db
