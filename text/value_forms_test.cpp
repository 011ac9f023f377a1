/*
 * Checks every text form of database values against fixed expectations: real and integer layouts
 * at their limits, quoting and escaping of text and blob literals, printed rows, and how the plain
 * forms differ only for NULL and blobs.
 */
#include "text/value_forms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using db::Blob;
using db::Null;
using db::Value;

TEST(TextRealForm, ShortestDigitsAndLayoutAtTheEdges) {
  const struct {
    double value;
    const char* form;
  } cases[] = {
      {1e16, "1e+16"},
      {1e15, "1000000000000000.0"},
      {1e-05, "1e-05"},
      {0.0001, "0.0001"},
      {0.00012, "0.00012"},
      {-0.0, "-0.0"},
      {0.0, "0.0"},
      {2.5, "2.5"},
      {1.0, "1.0"},
      {100.0, "100.0"},
      {-3.0, "-3.0"},
      {1.5e16, "1.5e+16"},
      {1e100, "1e+100"},
      {123456789012345678.0, "1.2345678901234568e+17"},
      {9999999999999998.0, "9999999999999998.0"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-1.2345e-300, "-1.2345e-300"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::nan(""), "nan"},
      {-std::nan(""), "nan"},
  };
  // 1e15 and 1e16 pin the switch from positional to exponent form above exponent 15, and 0.0001
  // and 1e-05 pin the switch below -4; "-nan" prints as "nan" because real_form tests isnan before
  // looking at any sign.
  for (const auto& c : cases) EXPECT_EQ(text::real_form(c.value), c.form) << c.form;
}

TEST(TextIntegerForm, ExtremesAndSign) {
  EXPECT_EQ(text::integer_form(0), "0");
  EXPECT_EQ(text::integer_form(-42), "-42");
  // The minimum is included because its magnitude has no positive int64 counterpart; to_chars
  // still writes it.
  EXPECT_EQ(text::integer_form(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(text::integer_form(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
}

TEST(TextLiteralForm, TextQuotingAndEscapes) {
  const struct {
    const char* stored;
    const char* literal;
  } cases[] = {
      {"abc", "'abc'"},
      {"", "''"},
      {"it's", "\"it's\""},
      {"it's \"x\"", "'it\\'s \"x\"'"},
      {"say \"hi\"", "'say \"hi\"'"},
      {"a\tb\nc\rd", "'a\\tb\\nc\\rd'"},
      {"C:\\dir", "'C:\\\\dir'"},
      {"\x01\x7f", "'\\x01\\x7f'"},
      {"全\u3000角", "'全\\u3000角'"},
      {"a\u00a0b", "'a\\xa0b'"},
      {"\ufeffid", "'\\ufeffid'"},
      {"\ue000", "'\\ue000'"},
      {"\u0378", "'\\u0378'"},
      {"\u2028", "'\\u2028'"},
      {"\U000f0000", "'\\U000f0000'"},
      {"顧客 😀 é", "'顧客 😀 é'"},
  };
  // Double quotes are used only when the text holds a single quote and no double quote; U+3000,
  // U+00A0, U+FEFF, private-use U+E000, unassigned U+0378 and U+2028 are not printable, so they
  // are escaped with a hex width that follows the code point's size.
  for (const auto& c : cases) EXPECT_EQ(text::literal_form(std::string(c.stored)), c.literal) << c.literal;
}

TEST(TextLiteralForm, BlobQuotingAndEscapes) {
  const struct {
    std::string bytes;
    const char* literal;
  } cases[] = {
      {"it's", "b\"it's\""},
      {"'\"", "b'\\'\"'"},
      {std::string("\x00\x7f\xff\x1f A\\\t", 8), "b'\\x00\\x7f\\xff\\x1f A\\\\\\t'"},
      {"\xe9\xa1\xa7", "b'\\xe9\\xa1\\xa7'"},
  };
  // Blobs are read byte by byte, so only 0x20..0x7E stay as they are; a UTF-8 sequence such as e9
  // a1 a7 becomes three \x escapes.
  for (const auto& c : cases) EXPECT_EQ(text::literal_form(Blob{c.bytes}), c.literal) << c.literal;
}

TEST(TextPrintedRow, JoinsLiteralFormsWithOneValueTrailingComma) {
  EXPECT_EQ(text::printed_row({Value(std::int64_t{1}), Value(std::string("abc")), Value(Null{}), Value(2.5)}),
            "(1, 'abc', None, 2.5)");
  // The trailing comma appears only when the row holds exactly one value; an empty row gives "()".
  EXPECT_EQ(text::printed_row({Value(std::int64_t{7})}), "(7,)");
  EXPECT_EQ(text::printed_row({Value(Blob{"x"})}), "(b'x',)");
  EXPECT_EQ(text::printed_row({}), "()");
}

// The same five values through each plain form, where the uses differ only
// in NULL and in blobs.
TEST(TextPlainForms, NullAndBlobDifferPerUse) {
  const Value null = Null{};
  const Value blob = Blob{std::string("a'\xe9", 3)};
  const Value text = std::string("it's\n");

  EXPECT_EQ(text::value_form(null), "None");
  // The blob holds a single quote and no double quote, so its literal uses double quotes; 0xe9 is
  // not printable ASCII and is escaped.
  EXPECT_EQ(text::value_form(blob), "b\"a'\\xe9\"");
  EXPECT_EQ(text::value_form(text), "it's\n");

  EXPECT_EQ(text::cell_form(null), "None");
  // cell_form maps each byte to the code point of the same value, so 0xe9 becomes é (C3 A9) and
  // 0x80 becomes C2 80.
  EXPECT_EQ(text::cell_form(blob), "a'\u00e9");
  EXPECT_EQ(text::cell_form(Blob{std::string("\x00\x80", 2)}), std::string("\x00\xc2\x80", 3));
  EXPECT_EQ(text::cell_form(text), "it's\n");

  EXPECT_EQ(text::csv_field_form(null), "");
  EXPECT_EQ(text::csv_field_form(blob), "b\"a'\\xe9\"");
  EXPECT_EQ(text::csv_field_form(text), "it's\n");

  // Numbers take the shared integer and real forms in every use.
  for (const auto form : {text::value_form, text::cell_form, text::csv_field_form}) {
    EXPECT_EQ(form(Value(std::int64_t{-5})), "-5");
    EXPECT_EQ(form(Value(1e16)), "1e+16");
  }
}

}  // namespace
