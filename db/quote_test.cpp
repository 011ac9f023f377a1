/*
 * Checks that each quoting function doubles only its own quote, " for identifiers and ' for
 * literals, while the other quote, empty text and multibyte UTF-8 pass through unchanged.
 */
#include "db/quote.h"

#include <gtest/gtest.h>

namespace db {
namespace {

TEST(Quote, DoublesOnlyItsOwnQuoteCharacter) {
  struct Case {
    const char* text;
    const char* identifier;
    const char* literal;
  };
  const Case cases[] = {
      {"", "\"\"", "''"},
      {"plain", "\"plain\"", "'plain'"},
      {"a \"b\" c", "\"a \"\"b\"\" c\"", "'a \"b\" c'"},
      {"it's", "\"it's\"", "'it''s'"},
      {"'\"", "\"'\"\"\"", "'''\"'"},
      {"日本語 の表", "\"日本語 の表\"", "'日本語 の表'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quote_identifier(c.text), c.identifier) << c.text;
    EXPECT_EQ(quote_literal(c.text), c.literal) << c.text;
  }
}

}  // namespace
}  // namespace db
