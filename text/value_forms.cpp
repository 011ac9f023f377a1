#include "text/value_forms.h"

#include <unicode/uchar.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <type_traits>

#include "text/utf8.h"

namespace text {
namespace {

// True for the code points that a literal form shows as they are: all but
// control, format, surrogate, private-use, unassigned and separator
// characters, the ASCII space excepted.
bool is_printable(char32_t c) {
  if (c == U' ') return true;
  constexpr std::uint32_t hidden = U_GC_CC_MASK | U_GC_CF_MASK | U_GC_CS_MASK | U_GC_CO_MASK |
                                   U_GC_CN_MASK | U_GC_Z_MASK;
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & hidden) == 0;
}

// Appends the escape of `c`: \xhh below U+0100, \uhhhh below U+10000,
// \Uhhhhhhhh above, lower-case hex.
void append_hex_escape(std::string& out, char32_t c) {
  char buffer[16];
  const auto code = static_cast<unsigned long>(c);
  if (c < 0x100) {
    std::snprintf(buffer, sizeof buffer, "\\x%02lx", code);
  } else if (c < 0x10000) {
    std::snprintf(buffer, sizeof buffer, "\\u%04lx", code);
  } else {
    std::snprintf(buffer, sizeof buffer, "\\U%08lx", code);
  }
  out += buffer;
}

// Encloses the units of `raw` in quotes: double quotes when it holds a
// single quote and no double quote, single quotes otherwise.  `next` reads
// one unit (a code point or a byte) and `printable` says whether a unit
// other than the backslash, the quote and \t \n \r is kept as it is;
// the rest are written as hex escapes.
template <class Next, class Printable>
std::string quoted(std::string_view raw, Next next, Printable printable) {
  const bool has_single = raw.find('\'') != std::string_view::npos;
  const bool has_double = raw.find('"') != std::string_view::npos;
  const char32_t quote = (has_single && !has_double) ? U'"' : U'\'';
  std::string out(1, static_cast<char>(quote));
  for (std::size_t pos = 0; pos < raw.size();) {
    const char32_t c = next(raw, pos);
    if (c == U'\\' || c == quote) {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c == U'\t') {
      out += "\\t";
    } else if (c == U'\n') {
      out += "\\n";
    } else if (c == U'\r') {
      out += "\\r";
    } else if (printable(c)) {
      append_utf8(out, c);
    } else {
      append_hex_escape(out, c);
    }
  }
  out.push_back(static_cast<char>(quote));
  return out;
}

std::string text_literal(std::string_view s) { return quoted(s, next_code_point, is_printable); }

std::string blob_literal(const db::Blob& b) {
  const auto next_byte = [](std::string_view raw, std::size_t& pos) {
    return static_cast<char32_t>(static_cast<unsigned char>(raw[pos++]));
  };
  const auto printable_ascii = [](char32_t c) { return c >= 0x20 && c < 0x7F; };
  return "b" + quoted(b.bytes, next_byte, printable_ascii);
}

// Each byte becomes the code point of the same value, written as UTF-8.
std::string latin1_text(const db::Blob& b) {
  std::string out;
  out.reserve(b.bytes.size());
  for (const char byte : b.bytes) append_utf8(out, static_cast<unsigned char>(byte));
  return out;
}

// The forms shared by every use: numbers as integer_form / real_form and
// text as stored; NULL becomes `null_text` and a blob goes through
// `blob_text`, the two places where the uses differ.
template <class BlobText>
std::string plain_form(const db::Value& v, std::string_view null_text, BlobText blob_text) {
  return std::visit(
      [&](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, db::Null>) {
          return std::string(null_text);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          return integer_form(x);
        } else if constexpr (std::is_same_v<T, double>) {
          return real_form(x);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return x;
        } else {
          return blob_text(x);
        }
      },
      v);
}

// Positional form of the decimal digits `digits` whose first digit stands
// for 10^exponent, with at least one digit after the point.
std::string positional(std::string_view digits, int exponent) {
  const auto count = static_cast<int>(digits.size());
  if (exponent < 0) return "0." + std::string(-exponent - 1, '0') + std::string(digits);
  if (count <= exponent + 1) return std::string(digits) + std::string(exponent + 1 - count, '0') + ".0";
  return std::string(digits.substr(0, exponent + 1)) + "." + std::string(digits.substr(exponent + 1));
}

// Exponent form: d[.ddd]e±XX with at least two exponent digits.
std::string scientific(std::string_view digits, int exponent) {
  std::string out(digits.substr(0, 1));
  if (digits.size() > 1) out += "." + std::string(digits.substr(1));
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out + buffer;
}

}  // namespace

std::string integer_form(std::int64_t v) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::string real_form(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  // The shortest round-trip digits in d.ddde±x form give both the digit
  // string and the decimal exponent of the first digit.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific);
  std::string_view shortest(buffer, static_cast<std::size_t>(result.ptr - buffer));
  std::string sign;
  if (shortest.front() == '-') {
    sign = "-";
    shortest.remove_prefix(1);
  }
  const std::size_t e_pos = shortest.find('e');
  const int exponent = std::atoi(std::string(shortest.substr(e_pos + 1)).c_str());
  std::string digits;
  for (const char c : shortest.substr(0, e_pos)) {
    if (c != '.') digits.push_back(c);
  }
  if (exponent >= -4 && exponent <= 15) return sign + positional(digits, exponent);
  return sign + scientific(digits, exponent);
}

std::string literal_form(const db::Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return text_literal(*s);
  return plain_form(v, "None", blob_literal);
}

std::string value_form(const db::Value& v) { return plain_form(v, "None", blob_literal); }

std::string printed_row(const db::Row& row) {
  std::string out = "(";
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i > 0) out += ", ";
    out += literal_form(row[i]);
  }
  if (row.size() == 1) out += ",";
  return out + ")";
}

std::string cell_form(const db::Value& v) { return plain_form(v, "None", latin1_text); }

std::string csv_field_form(const db::Value& v) { return plain_form(v, "", blob_literal); }

}  // namespace text
