// The UTF-8 and Unicode helpers on any bytes: decoding never runs past the
// end or stalls, replacing ill-formed bytes gives valid UTF-8 that decodes
// to the same code points, and stripping keeps a piece of the text that
// strips to itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/check.h"
#include "text/unicode.h"
#include "text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string valid = text::replace_invalid_utf8(bytes);
  FUZZ_CHECK(text::is_valid_utf8(valid));
  FUZZ_CHECK(text::is_valid_utf8(bytes) == (valid == bytes));

  std::string rebuilt;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t before = pos;
    text::append_utf8(rebuilt, text::next_code_point(bytes, pos));
    FUZZ_CHECK(pos > before && pos <= bytes.size());
  }
  FUZZ_CHECK(rebuilt == valid);

  const std::string stripped = text::strip(valid);
  FUZZ_CHECK(valid.find(stripped) != std::string::npos);
  FUZZ_CHECK(text::strip(stripped) == stripped);
  if (text::is_word_name(valid)) FUZZ_CHECK(stripped == valid);
  return 0;
}
