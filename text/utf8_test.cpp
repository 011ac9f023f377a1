#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace text {
namespace {

TEST(TextUtf8, ReplacesEachMaximalBadSubsequenceOnce) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string bytes;
    std::string replaced;
  };
  const Case cases[] = {
      {"", ""},
      {"abc 日本語 \xF0\x9F\x98\x80", "abc 日本語 \xF0\x9F\x98\x80"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"\xFF" "a", r + "a"},
      {"\xE3\x81", r},                     // truncated sequence
      {"\xE3\x81" "a", r + "a"},
      {"\xC0\xAF", r + r},                 // overlong
      {"\xE0\x80\x80", r + r + r},         // overlong three-byte form
      {"\xED\xA0\x80", r + r + r},         // surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
      {"\x80\xBF", r + r},                 // lone continuation bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_valid_utf8(c.bytes), c.bytes == c.replaced) << c.bytes;
    EXPECT_EQ(replace_invalid_utf8(c.bytes), c.replaced) << c.bytes;
  }
}

// The check skips plain ASCII eight bytes at a time: a bad or a good
// sequence is found wherever it stands in the text, at its end included.
TEST(TextUtf8, ChecksSequencesAtEveryPlace) {
  const std::string bad[] = {"\xFF", "\x80", "\xE3\x81", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"};
  const std::string good[] = {"\xC3\xA9", "\xE3\x81\x82", "\xF0\x9F\x98\x80", std::string(1, '\0'), "\x7F"};
  for (std::size_t length = 0; length <= 20; ++length) {
    for (std::size_t at = 0; at <= length; ++at) {
      const std::string before(at, 'a'), after(length - at, 'b');
      for (const std::string& s : bad) EXPECT_FALSE(is_valid_utf8(before + s + after)) << length << " " << at;
      for (const std::string& s : good) EXPECT_TRUE(is_valid_utf8(before + s + after)) << length << " " << at;
    }
  }
}

// Decoding agrees with the check: the same sequences become U+FFFD.
TEST(TextUtf8, DecodesAndEncodesRoundTrip) {
  const std::string s = "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80\xED\xA0\x80z";
  std::vector<char32_t> got;
  for (std::size_t pos = 0; pos < s.size();) got.push_back(next_code_point(s, pos));
  EXPECT_EQ(got, (std::vector<char32_t>{U'a', 0xE9, 0x3042, 0x1F600, 0xFFFD, 0xFFFD, 0xFFFD, U'z'}));
  std::string out;
  for (char32_t c : {char32_t(0x41), char32_t(0xE9), char32_t(0x3042), char32_t(0x1F600), char32_t(0xD800)})
    append_utf8(out, c);
  EXPECT_EQ(out, "A\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80\xEF\xBF\xBD");
}

}  // namespace
}  // namespace text
