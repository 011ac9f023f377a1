// Strict UTF-8 checking over a byte stream that arrives in blocks.  A
// sequence may be split between two blocks; the validator carries its state
// from one call to the next.  Rejected: stray continuation bytes, overlong
// forms, UTF-16 surrogates (U+D800..U+DFFF) and anything above U+10FFFF.
#pragma once

#include <cstddef>
#include <cstdint>

namespace csv {

class Utf8Validator {
 public:
  // Checks the next `n` bytes of the stream.  Returns the index within
  // [0, n] of the first byte at which the stream stops being valid UTF-8,
  // or n when all of them are acceptable so far.  After a failure the
  // validator must not be fed again.
  std::size_t feed(const unsigned char* p, std::size_t n);

  // True when no multi-byte sequence is left open, i.e. the stream may end
  // here.
  bool complete() const { return need_ == 0; }

  // Offset from the start of the stream of the first byte of the sequence
  // that failed (or that is still open, when the stream ends incomplete).
  std::uint64_t error_offset() const { return seq_start_; }

 private:
  std::uint64_t fed_ = 0;        // bytes fed before the current call
  std::uint64_t seq_start_ = 0;  // stream offset of the current sequence
  unsigned need_ = 0;            // continuation bytes still expected
  unsigned char lo_ = 0x80;      // allowed range of the next continuation
  unsigned char hi_ = 0xBF;
};

}  // namespace csv
