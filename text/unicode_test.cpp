/*
 * Checks the Unicode helpers against fixed cases: which code points strip removes, which names
 * count as words, and which number texts parse to which values or are rejected.
 */
#include "text/unicode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(TextStrip, RemovesUnicodeWhiteSpaceOnlyAtTheEnds) {
  EXPECT_EQ(text::strip("\u3000 顧客\t\u3000名 \u00a0\n"), "顧客\t\u3000名");
  EXPECT_EQ(text::strip("\x1c\x1f\v\f\r\u0085\u2000\u200a\u2028\u2029x"), "x");
  // U+200B and U+FEFF are format characters, neither Zs nor of bidirectional class WS, B or S, so
  // they stay even at the ends.
  EXPECT_EQ(text::strip("\u200bx\ufeff"), "\u200bx\ufeff");
  EXPECT_EQ(text::strip(" \t\u3000 "), "");
  EXPECT_EQ(text::strip(""), "");
}

TEST(TextIsWordName, LettersDigitsAndUnderscoreOfAnyScript) {
  // Ⅻ is of category Nl and ½ of category No, so both count as word characters.
  for (const char* name : {"顧客", "abc_1", "テーブル２", "_", "Ⅻ", "½x", "é"}) {
    EXPECT_TRUE(text::is_word_name(name)) << name;
  }
  // U+0301 is a combining mark (Mn), outside L, Nd, Nl and No, so a name made of it alone fails.
  for (const char* name : {"", "my-table", "order$", "a b", "abc\n", "a\u3000b", "\u0301"}) {
    EXPECT_FALSE(text::is_word_name(name)) << name;
  }
}

TEST(TextParseNumber, AcceptedForms) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* s;
    double value;
  } cases[] = {
      {" 12 ", 12.0},      {"\u3000-3.5\n", -3.5}, {"1_000", 1000.0},   {"1e3", 1000.0},
      {"1.", 1.0},         {".5", 0.5},            {"+2.5E-1", 0.25},   {"1_0.2_5e1_0", 10.25e10},
      {"１２", 12.0},      {"-inf", -inf},         {"Infinity", inf},   {"007", 7.0},
      {"0.1", 0.1},        {"1e400", inf},         {"-1e-400", -0.0},   {"2.4703282292062328e-324", 5e-324},
  };
  for (const auto& c : cases) {
    const auto parsed = text::parse_number(c.s);
    ASSERT_TRUE(parsed.has_value()) << c.s;
    EXPECT_EQ(*parsed, c.value) << c.s;
    // EXPECT_EQ treats -0.0 as equal to 0.0, so the sign is compared separately; this catches
    // "-1e-400" underflowing to negative zero.
    EXPECT_EQ(std::signbit(*parsed), std::signbit(c.value)) << c.s;
  }
  // NaN never compares equal to itself, so these cases are checked with isnan instead.
  for (const char* s : {"NaN", "-nan", "nAn"}) {
    const auto parsed = text::parse_number(s);
    ASSERT_TRUE(parsed.has_value()) << s;
    EXPECT_TRUE(std::isnan(*parsed)) << s;
  }
}

TEST(TextParseNumber, RejectedForms) {
  for (const char* s : {"", "  ", "None", "1,000", "12a", "2024-01-05", "0x10", "1__0", "_1", "1_",
                        "1_.5", "1._5", ".", "e3", "1e", "1e+", "+-1", "- 1", "1 2", "infin", "nana",
                        "１２ａ", "1\u200b"}) {
    EXPECT_FALSE(text::parse_number(s).has_value()) << s;
  }
}

TEST(TextParseWhole, DigitsOfAnyScriptWithinInt64) {
  const struct {
    const char* s;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"007", 7},
      {" -5\t", -5},
      {"+5", 5},
      {"１２", 12},
      {"1_0", 10},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"1__0", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"None", std::nullopt},
  };
  // from_chars reports an error for values outside int64, so one past either limit gives nullopt.
  for (const auto& c : cases) EXPECT_EQ(text::parse_whole(c.s), c.value) << c.s;
}

}  // namespace
