#include "csv/utf8_validator.h"

#include <cstring>

namespace csv {

namespace {

// Skips ASCII bytes eight at a time; returns the index of the first byte
// at or after `i` that may be non-ASCII (or a position within the last
// seven bytes).
std::size_t skip_ascii(const unsigned char* p, std::size_t i, std::size_t n) {
  while (i + 8 <= n) {
    std::uint64_t word;
    std::memcpy(&word, p + i, sizeof word);
    if (word & 0x8080808080808080ULL) break;
    i += 8;
  }
  return i;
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
    i = skip_ascii(p, i, n);
    if (i == n) break;
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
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
