// Unicode-aware helpers for user-entered and displayed text: trimming, name
// checks and the number readings used when sorting and reading rows back.
// All strings are UTF-8; inputs are expected to be valid UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// Returns `s` without the white space at both ends.  A code point is white
// space when its general category is Zs or its bidirectional class is WS, B
// or S (ASCII tab, line feed, vertical tab, form feed, carriage return,
// U+001C..U+001F, U+0085, U+00A0, U+3000 and the like; not U+200B or U+FEFF).
std::string strip(std::string_view s);

// True when `s` is non-empty and every code point is the underscore or a
// letter or number of any script (general category L*, Nd, Nl or No).
bool is_word_name(std::string_view s);

// Reads `s` as a floating-point number: white space at both ends ignored, an
// optional sign, then a decimal number (mantissa with at least one digit, an
// optional point and an optional exponent) or inf, infinity or nan in any
// letter case.  Single underscores may stand between digits; every Unicode
// decimal digit counts as its value.  The result is correctly rounded and
// independent of the process locale; nullopt when `s` is not such a number.
std::optional<double> parse_number(std::string_view s);

// Reads `s` as a whole number: white space at both ends ignored, an optional
// sign and decimal digits (any script, leading zeros allowed, single
// underscores between digits).  nullopt when `s` is not of that shape or the
// value does not fit in 64 bits.
std::optional<std::int64_t> parse_whole(std::string_view s);

}  // namespace text
