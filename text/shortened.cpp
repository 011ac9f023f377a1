/*
 * Cuts a long text at a byte limit, stepping back over UTF-8 continuation bytes so that no
 * character is split, then appends the marker.
 */
#include "text/shortened.h"

namespace text {

std::string shortened(std::string_view s, std::size_t limit) {
  if (s.size() <= limit) return std::string(s);
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  return std::string(s.substr(0, cut)) + " …（省略: 残り " + std::to_string(s.size() - cut) + " バイト）";
}

}  // namespace text
