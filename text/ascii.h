// Byte-level helpers for names and suffixes that the program compares by
// ASCII rules: the same under every locale, other bytes left as they are.
#pragma once

#include <string>
#include <string_view>

namespace text {

// c with an ASCII capital letter made small; every other byte unchanged.
char ascii_lower(char c);

// s with its ASCII capitals made small.  Enough wherever a name is compared
// with an ASCII word such as "id", "date" or ".db": no other character
// lower-cases to an ASCII letter alone, except the Kelvin sign.
std::string ascii_lower(std::string_view s);

// True when s ends in suffix, byte for byte.
bool ends_with(std::string_view s, std::string_view suffix);

}  // namespace text
