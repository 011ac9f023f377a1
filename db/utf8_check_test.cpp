/*
 * Runs is_valid_utf8 and replace_invalid_utf8 on one table of inputs. An input counts as valid
 * exactly when replacing leaves it unchanged, and each case fixes how many U+FFFD the replacement
 * should give.
 */
#include "db/utf8_check.h"

#include <gtest/gtest.h>

#include <string>

namespace db {
namespace {

TEST(Utf8Check, ReplacesEachMaximalBadSubsequenceOnce) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string bytes;
    std::string replaced;
  };
  // A truncated prefix of a valid sequence is one maximal bad subsequence and gets one U+FFFD. An
  // overlong form, a surrogate or a code point above U+10FFFF already fails at its second byte, so
  // each of its bytes gets its own U+FFFD.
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

}  // namespace
}  // namespace db
