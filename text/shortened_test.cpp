#include "text/shortened.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  std::string in;
  std::size_t limit;
  std::string out;
};

TEST(TextShortened, KeepsShortTextsAndCutsLongOnesAtACharacterBoundary) {
  const Case cases[] = {
      {"", 0, ""},
      {"abc", 3, "abc"},
      {"abcd", 3, "abc …（省略: 残り 1 バイト）"},
      // "あ" is three bytes: a cut inside it moves back to its start.
      {"aあb", 2, "a …（省略: 残り 4 バイト）"},
      {"aあb", 3, "a …（省略: 残り 4 バイト）"},
      {"aあb", 4, "aあ …（省略: 残り 1 バイト）"},
      // A four-byte character at the very start leaves nothing before the marker.
      {"😀😀", 3, " …（省略: 残り 8 バイト）"},
  };
  for (const Case& c : cases) EXPECT_EQ(text::shortened(c.in, c.limit), c.out) << c.in << " / " << c.limit;
}

}  // namespace
