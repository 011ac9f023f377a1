#include "text/unicode.h"

#include <unicode/uchar.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

#include "text/ascii.h"
#include "text/utf8.h"

namespace text {
namespace {

// True for the code points that strip() removes.
bool is_white_space(char32_t c) {
  const auto cp = static_cast<UChar32>(c);
  if (u_charType(cp) == U_SPACE_SEPARATOR) return true;
  switch (u_charDirection(cp)) {
    case U_WHITE_SPACE_NEUTRAL:
    case U_BLOCK_SEPARATOR:
    case U_SEGMENT_SEPARATOR:
      return true;
    default:
      return false;
  }
}

// True for the code points that may make up a word name.
bool is_word_char(char32_t c) {
  if (c == U'_') return true;
  const auto mask = U_GET_GC_MASK(static_cast<UChar32>(c));
  return (mask & (U_GC_L_MASK | U_GC_ND_MASK | U_GC_NL_MASK | U_GC_NO_MASK)) != 0;
}

// Strips `s` and rewrites it in ASCII: every decimal digit of any script
// becomes its ASCII digit, ASCII characters stay.  nullopt when any other
// non-ASCII code point remains, since no number may contain one.
std::optional<std::string> ascii_number_text(std::string_view s) {
  const std::string stripped = strip(s);
  std::string out;
  out.reserve(stripped.size());
  for (std::size_t pos = 0; pos < stripped.size();) {
    const char32_t c = next_code_point(stripped, pos);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER) {
      out.push_back(static_cast<char>('0' + u_charDigitValue(static_cast<UChar32>(c))));
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// Scans an ASCII number text from left to right and collects its digits,
// point, exponent and sign with the underscores dropped, ready for the
// standard conversions.
class NumberScanner {
 public:
  explicit NumberScanner(std::string_view s) : s_(s) {}

  // Consumes an optional sign; true when it was a minus.
  bool sign() {
    if (at('+') || at('-')) return s_[pos_++] == '-';
    return false;
  }

  // Consumes digits with single underscores between them and appends the
  // digits to clean(); false when no digit stands at the current position.
  bool digits() {
    if (!at_digit(pos_)) return false;
    while (true) {
      if (at_digit(pos_)) {
        clean_.push_back(s_[pos_++]);
      } else if (at('_') && at_digit(pos_ + 1)) {
        ++pos_;
      } else {
        return true;
      }
    }
  }

  // Consumes a decimal mantissa and an optional exponent; false when the
  // mantissa has no digit or an exponent marker has no digits after it.
  bool decimal() {
    const bool whole_part = digits();
    bool fraction_part = false;
    if (at('.')) {
      clean_.push_back(s_[pos_++]);
      fraction_part = digits();
    }
    if (!whole_part && !fraction_part) return false;
    if (at('e') || at('E')) {
      clean_.push_back(s_[pos_++]);
      if (at('+') || at('-')) clean_.push_back(s_[pos_++]);
      if (!digits()) return false;
    }
    return true;
  }

  // True when the rest of the text, in any letter case, is `word`.
  bool rest_is_word(std::string_view word) const {
    const std::string_view rest = s_.substr(pos_);
    if (rest.size() != word.size()) return false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (ascii_lower(rest[i]) != word[i]) return false;
    }
    return true;
  }

  bool at_end() const { return pos_ == s_.size(); }
  const std::string& clean() const { return clean_; }

 private:
  bool at(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
  bool at_digit(std::size_t i) const { return i < s_.size() && s_[i] >= '0' && s_[i] <= '9'; }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::string clean_;
};

// Converts an ASCII decimal text (as built by NumberScanner) to the nearest
// double under the "C" locale, whatever locale the process has set; values
// beyond the range of double become infinity or zero.
double c_locale_strtod(const std::string& s) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return strtod_l(s.c_str(), nullptr, c_locale);
}

}  // namespace

std::string strip(std::string_view s) {
  std::size_t begin = s.size();
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t start = pos;
    if (!is_white_space(next_code_point(s, pos))) {
      if (begin == s.size()) begin = start;
      end = pos;
    }
  }
  return begin < end ? std::string(s.substr(begin, end - begin)) : std::string();
}

bool is_word_name(std::string_view s) {
  if (s.empty()) return false;
  for (std::size_t pos = 0; pos < s.size();) {
    if (!is_word_char(next_code_point(s, pos))) return false;
  }
  return true;
}

std::optional<double> parse_number(std::string_view s) {
  const auto ascii = ascii_number_text(s);
  if (!ascii) return std::nullopt;
  NumberScanner scan(*ascii);
  const bool negative = scan.sign();
  double magnitude = 0.0;
  if (scan.rest_is_word("inf") || scan.rest_is_word("infinity")) {
    magnitude = HUGE_VAL;
  } else if (scan.rest_is_word("nan")) {
    magnitude = std::nan("");
  } else if (scan.decimal() && scan.at_end()) {
    magnitude = c_locale_strtod(scan.clean());
  } else {
    return std::nullopt;
  }
  return negative ? -magnitude : magnitude;
}

std::optional<std::int64_t> parse_whole(std::string_view s) {
  const auto ascii = ascii_number_text(s);
  if (!ascii) return std::nullopt;
  NumberScanner scan(*ascii);
  const bool negative = scan.sign();
  if (!scan.digits() || !scan.at_end()) return std::nullopt;
  const std::string digits = (negative ? "-" : "") + scan.clean();
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace text
