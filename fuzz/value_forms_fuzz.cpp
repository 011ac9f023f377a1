// The text forms of values on values built from any bytes: a printed row is
// one line of valid UTF-8 whatever the values hold, a literal form is
// enclosed in its quotes, and the number forms read back as the number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "db/value.h"
#include "fuzz/check.h"
#include "text/utf8.h"
#include "text/value_forms.h"

namespace {

// A value of the kind the first byte names, from the bytes after it.
db::Value make_value(const std::uint8_t* data, std::size_t size) {
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 5) {
    case 0:
      return db::Null{};
    case 1: {
      std::int64_t v = 0;
      std::memcpy(&v, rest.data(), std::min(rest.size(), sizeof v));
      return v;
    }
    case 2: {
      double v = 0;
      std::memcpy(&v, rest.data(), std::min(rest.size(), sizeof v));
      return v;
    }
    case 3:
      return text::replace_invalid_utf8(rest);  // SQLite's text is UTF-8
    default:
      return db::Blob{rest};
  }
}

void check_text_form(const std::string& form) {
  FUZZ_CHECK(text::is_valid_utf8(form));
  FUZZ_CHECK(form.find_first_of("\r\n\t") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const db::Value v = make_value(data, size);
  const std::string literal = text::literal_form(v);
  check_text_form(literal);
  check_text_form(text::printed_row({v, v}));
  FUZZ_CHECK(text::printed_row({v}) == "(" + literal + ",)");
  text::value_form(v);
  text::csv_field_form(v);
  FUZZ_CHECK(text::is_valid_utf8(text::cell_form(v)));
  if (const auto* s = std::get_if<std::string>(&v)) {
    FUZZ_CHECK(literal.size() >= 2 && literal.front() == literal.back());
    FUZZ_CHECK(text::value_form(v) == *s);
  }
  if (const auto* i = std::get_if<std::int64_t>(&v)) {
    FUZZ_CHECK(std::strtoll(literal.c_str(), nullptr, 10) == *i);
  }
  if (const auto* d = std::get_if<double>(&v)) {
    const double back = std::strtod(literal.c_str(), nullptr);
    FUZZ_CHECK(std::isnan(*d) ? std::isnan(back) : back == *d && std::signbit(back) == std::signbit(*d));
  }
  return 0;
}
