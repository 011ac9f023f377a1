#include "tk/obj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tk/interp.h"

namespace {

using namespace std::string_literals;

// The real UTF-8 bytes of a Tcl value, in upper-case hex, as Tcl itself encodes them.
std::string tcl_utf8_hex(tk::Interp& interp, const tk::Obj& value) {
  tk::Obj bytes = interp.call({"encoding", "convertto", "utf-8", value});
  return interp.call({"string", "toupper", interp.call({"binary", "encode", "hex", bytes})}).str();
}

// A Tcl value made by Tcl from real UTF-8 bytes given in hex.
tk::Obj from_utf8_hex(tk::Interp& interp, const std::string& hex) {
  return interp.call({"encoding", "convertfrom", "utf-8", interp.call({"binary", "decode", "hex", hex})});
}

struct TextCase {
  std::string text;
  std::string hex;  // its UTF-8 bytes
};

const TextCase kTexts[] = {
    {"", ""},
    {"plain ascii", "706C61696E206173636969"},
    {"顧客", "E9A1A7E5AEA2"},
    {"𠮷野家", "F0A0AEB7E9878EE5AEB6"},
    {"😀", "F09F9880"},
    {"a\0b"s, "610062"},
    {"\0"s, "00"},
    {"한국", "ED959CEAB5AD"},  // ED lead bytes that are no surrogates
    {"x𠮷\0😀{}\\"s, "78F0A0AEB700F09F98807B7D5C"},
};

// Tcl receives the characters the program means, and gives them back.
TEST(ObjText, CrossesIntoTclAndBackByteForByte) {
  tk::Interp interp;
  for (const TextCase& c : kTexts) {
    tk::Obj o = tk::Obj::text(c.text);
    EXPECT_EQ(tcl_utf8_hex(interp, o), c.hex) << c.hex;
    EXPECT_EQ(o.str(), c.text) << c.hex;
    EXPECT_EQ(from_utf8_hex(interp, c.hex).str(), c.text) << c.hex;
    // Through a command that builds a new value from it.
    EXPECT_EQ(interp.call_str({"string", "range", c.text, 0, "end"}), c.text) << c.hex;
  }
  EXPECT_EQ(interp.call_str({"string", "length", "a\0b"s}), "3");
  EXPECT_EQ(interp.call_str({"string", "index", "a\0b"s, 2}), "b");
}

TEST(ObjText, ListElementsCrossBothWays) {
  tk::Interp interp;
  std::vector<std::string> items;
  for (const TextCase& c : kTexts) items.push_back(c.text);
  tk::Obj list = tk::Obj::list(items);
  std::vector<tk::Obj> back = interp.split(list);
  ASSERT_EQ(back.size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(back[i].str(), items[i]) << kTexts[i].hex;
    EXPECT_EQ(tcl_utf8_hex(interp, interp.call({"lindex", list, static_cast<int>(i)})), kTexts[i].hex);
  }
}

std::string hex_of(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// NUL and a character beyond the BMP are found wherever they stand in a
// long text, in the first block of bytes scanned, a later one or the tail.
TEST(ObjText, EveryPlaceOfANulOrAFourByteCharacterCrosses) {
  tk::Interp interp;
  for (const std::string& special : {"\0"s, "𠮷"s}) {
    for (std::size_t length : {15u, 16u, 17u, 31u, 40u}) {
      for (std::size_t at = 0; at <= length; ++at) {
        const std::string text = std::string(at, 'a') + special + std::string(length - at, 'b');
        const std::string_view views[] = {"x", text};
        const tk::Obj list = tk::Obj::list(views, 2);
        EXPECT_EQ(tcl_utf8_hex(interp, tk::Obj::text(text)), hex_of(text)) << at << " of " << length;
        EXPECT_EQ(tcl_utf8_hex(interp, interp.call({"lindex", list, 1})), hex_of(text)) << at << " of " << length;
        EXPECT_EQ(interp.split(list).at(1).str(), text);
        // The very value Tcl makes from these bytes itself.
        const tk::Obj own = from_utf8_hex(interp, hex_of(text));
        EXPECT_EQ(interp.call_str({"string", "equal", tk::Obj::text(text), own}), "1") << at << " of " << length;
        EXPECT_EQ(interp.call_str({"string", "equal", interp.call({"lindex", list, 1}), own}), "1") << at;
      }
    }
  }
}

// A lone surrogate half cannot be UTF-8: refused, or replaced in messages.
TEST(ObjText, LoneSurrogateIsRefused) {
  tk::Interp interp;
  for (int half : {0xD842, 0xDFB7}) {
    tk::Obj lone = interp.call({"format", "x%cy", half});
    EXPECT_THROW(lone.str(), tk::TextError);
    // Each byte of the half is an ill-formed sequence of its own.
    EXPECT_EQ(lone.str_or_replaced(), "x\uFFFD\uFFFD\uFFFDy");
    EXPECT_THROW(interp.call_str({"format", "%c", half}), tk::TextError);
  }
  // Two halves in order are one character.
  EXPECT_EQ(interp.call_str({"format", "%c%c", 0xD842, 0xDFB7}), "𠮷");
}

}  // namespace
