/*
 * Decodes, checks, repairs and encodes UTF-8. scan_sequence is the shared core: it measures the
 * well-formed sequence, or the maximal ill-formed prefix, at a position. next_code_point,
 * is_valid_utf8 and replace_invalid_utf8 all advance by that length, so they agree on where bad
 * input starts and ends.
 */
#include "text/utf8.h"

#include <cstdint>
#include <cstring>

namespace text {
namespace {

// The length of the well-formed sequence that starts at `pos` (setting
// `valid`), or of the maximal ill-formed prefix there (clearing it); at
// least 1.  Requires pos < s.size().
std::size_t scan_sequence(std::string_view s, std::size_t pos, bool& valid) {
  const auto lead = static_cast<unsigned char>(s[pos]);
  valid = true;
  if (lead < 0x80) return 1;
  // Trailing byte count and the allowed range of the first trailing byte.
  std::size_t trail = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  // C0 and C1 could only start overlong two-byte forms, so they are rejected here as single bad
  // bytes, like 80..BF and F5..FF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    trail = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trail = 2;
    // Narrowing the first trailing byte's range rejects overlong forms after E0 and F0, surrogates
    // after ED (ED A0 80 would be U+D800), and values above U+10FFFF after F4.
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trail = 3;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    valid = false;
    return 1;
  }
  std::size_t n = 1;
  for (; n <= trail && pos + n < s.size(); ++n) {
    const auto b = static_cast<unsigned char>(s[pos + n]);
    if (b < lo || b > hi) break;
    // Only the first trailing byte has a narrowed range; every later one may be any continuation
    // byte.
    lo = 0x80;
    hi = 0xBF;
  }
  // Example: E3 81 followed by 'a' stops at n = 2 with trail = 2, so the two bytes form one
  // ill-formed prefix and become one U+FFFD.
  valid = n == trail + 1;
  return n;
}

}  // namespace

char32_t next_code_point(std::string_view s, std::size_t& pos) {
  bool valid = true;
  const std::size_t n = scan_sequence(s, pos, valid);
  const auto lead = static_cast<unsigned char>(s[pos]);
  char32_t c = U'\uFFFD';
  if (valid) {
    static const unsigned char kLeadMask[] = {0x7F, 0x1F, 0x0F, 0x07};
    // n is 1 to 4 here; the mask keeps the lead byte's payload bits (E3 & 0x0F = 3), then each
    // trailing byte adds six more bits.
    c = lead & kLeadMask[n - 1];
    for (std::size_t i = 1; i < n; ++i) c = (c << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
  }
  pos += n;
  return c;
}

void append_utf8(std::string& out, char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = U'\uFFFD';
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::size_t skip_ascii(const unsigned char* p, std::size_t i, std::size_t n) {
  while (i + 8 <= n) {
    std::uint64_t word;
    std::memcpy(&word, p + i, sizeof word);
    // A byte with its high bit set stops the fast path; the loop below then handles that byte on
    // its own.
    if (word & 0x8080808080808080ULL) break;
    i += 8;
  }
  return i;
}

bool is_valid_utf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  bool valid = true;
  for (std::size_t pos = 0; pos < bytes.size() && valid;) {
    pos = skip_ascii(p, pos, bytes.size());
    if (pos == bytes.size()) break;
    if (p[pos] < 0x80) {
      ++pos;
    } else {
      pos += scan_sequence(bytes, pos, valid);
    }
  }
  return valid;
}

std::string replace_invalid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    bool valid = true;
    const std::size_t n = scan_sequence(bytes, pos, valid);
    if (valid) {
      out.append(bytes, pos, n);
    } else {
      out += "\xEF\xBF\xBD";
    }
    pos += n;
  }
  return out;
}

}  // namespace text
