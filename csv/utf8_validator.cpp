#include "csv/utf8_validator.h"

#include "text/utf8.h"

namespace csv {

namespace {

inline bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the complete, valid two- or three-byte sequence at p[i], or 0
// when there is none there (anything else, or one that runs past n, goes
// the careful way).  Nearly all Japanese text is made of these.
inline std::size_t short_sequence(const unsigned char* p, std::size_t i, std::size_t n) {
  const unsigned char c = p[i];
  if (c >= 0xC2 && c <= 0xDF) return i + 2 <= n && continuation(p[i + 1]) ? 2 : 0;
  if (c < 0xE0 || c > 0xEF || i + 3 > n) return 0;
  const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
  const unsigned char hi = c == 0xED ? 0x9F : 0xBF;
  return p[i + 1] >= lo && p[i + 1] <= hi && continuation(p[i + 2]) ? 3 : 0;
}

}  // namespace

std::size_t Utf8Validator::feed(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    if (need_ != 0) {
      const unsigned char c = p[i];
      if (c < lo_ || c > hi_) return i;
      lo_ = 0x80;
      hi_ = 0xBF;
      --need_;
      ++i;
      continue;
    }
    i = text::skip_ascii(p, i, n);
    if (i == n) break;
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    if (const std::size_t len = short_sequence(p, i, n)) {
      i += len;
      continue;
    }
    seq_start_ = fed_ + i;
    // The lead byte fixes the length and, for the first continuation byte,
    // the range that excludes overlong forms, surrogates and values above
    // U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
      need_ = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need_ = 2;
      if (c == 0xE0) lo_ = 0xA0;
      if (c == 0xED) hi_ = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      need_ = 3;
      if (c == 0xF0) lo_ = 0x90;
      if (c == 0xF4) hi_ = 0x8F;
    } else {
      return i;
    }
    ++i;
  }
  fed_ += n;
  return n;
}

}  // namespace csv
