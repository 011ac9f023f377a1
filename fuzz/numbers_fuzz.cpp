// The number readings and forms: any text is read without a crash, a whole
// number reads as the same number, and the forms of integers and reals read
// back as exactly the value they came from.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/check.h"
#include "text/unicode.h"
#include "text/utf8.h"
#include "text/value_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string typed = text::replace_invalid_utf8(std::string(reinterpret_cast<const char*>(data), size));
  const auto number = text::parse_number(typed);
  if (const auto whole = text::parse_whole(typed)) {
    FUZZ_CHECK(number.has_value());
    FUZZ_CHECK(*number == static_cast<double>(*whole));
  }

  std::int64_t i = 0;
  double d = 0;
  std::memcpy(&i, data, std::min(size, sizeof i));
  std::memcpy(&d, data, std::min(size, sizeof d));
  FUZZ_CHECK(text::parse_whole(text::integer_form(i)) == i);
  const auto back = text::parse_number(text::real_form(d));
  FUZZ_CHECK(back.has_value());
  FUZZ_CHECK(std::isnan(d) ? std::isnan(*back) : *back == d && std::signbit(*back) == std::signbit(d));
  return 0;
}
