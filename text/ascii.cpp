/*
 * Lower-cases only the bytes 'A' to 'Z' and compares suffixes byte for byte, so UTF-8 bytes pass
 * through unchanged.
 */
#include "text/ascii.h"

namespace text {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

bool ends_with(std::string_view s, std::string_view suffix) {
  // The size check comes first so that the start passed to substr cannot wrap below zero.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace text
