#include "csv/reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "csv/error.h"

namespace csv {

namespace {

// True for the bytes that end an unquoted field.  The first test rejects
// most text bytes at once, since all three delimiters lie at or below ','.
inline bool ends_unquoted(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u <= ',' && (u == ',' || u == '\n' || u == '\r');
}

// Nonzero when some byte of `word` is zero.
inline std::uint64_t has_zero_byte(std::uint64_t word) {
  return (word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL;
}

// The first comma, CR or LF in [p, end), or end.  Eight bytes at a time
// while none of them can be one.
const char* find_delimiter(const char* p, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if (has_zero_byte(word ^ (kOnes * ',')) | has_zero_byte(word ^ (kOnes * '\n')) |
        has_zero_byte(word ^ (kOnes * '\r')))
      break;
    p += 8;
  }
  while (p < end && !ends_unquoted(*p)) ++p;
  return p;
}

}  // namespace

Reader::Reader(std::FILE* f, std::size_t block_size)
    : file_(f),
      block_(block_size > 0 ? block_size : 1),
      buf_(new char[block_]),
      cap_(block_) {}

Reader::Reader(FilePtr owned, std::string name, std::size_t block_size)
    : Reader(owned.get(), block_size) {
  owned_ = std::move(owned);
  name_ = std::move(name);
}

Reader Reader::open(const std::string& path, std::size_t block_size) {
  return Reader(open_regular_file(path), path, block_size);
}

bool Reader::refill() {
  if (!eof_ && !bad_encoding_) {
    read_block();
    if (pos_ < end_) return true;
  }
  if (bad_encoding_) throw_encoding_error();
  if (!read_error_.empty()) throw Error(read_error_);
  return false;
}

void Reader::read_block() {
  // Everything before the row being read is done with; the row moves to
  // the front, its offsets with it.  (Here pos_ == end_ == filled_.)
  if (row_start_ > 0) {
    const std::size_t shift = row_start_;
    std::memmove(buf_.get(), buf_.get() + shift, filled_ - shift);
    for (auto& span : spans_) span.first -= shift;
    field_begin_ = field_begin_ >= shift ? field_begin_ - shift : 0;
    write_ = write_ >= shift ? write_ - shift : 0;
    pos_ -= shift;
    filled_ -= shift;
    row_start_ = 0;
  }
  if (filled_ == cap_) {  // a row as long as the buffer: double it
    std::unique_ptr<char[]> bigger(new char[2 * cap_]);
    std::memcpy(bigger.get(), buf_.get(), filled_);
    buf_ = std::move(bigger);
    cap_ *= 2;
  }
  const std::size_t want = std::min(block_, cap_ - filled_);
  const std::size_t got = std::fread(buf_.get() + filled_, 1, want, file_);
  if (got < want) {
    if (std::ferror(file_)) read_error_ = io_failure("cannot read file", name_);
    eof_ = true;
  }
  const std::size_t valid = validator_.feed(reinterpret_cast<const unsigned char*>(buf_.get() + filled_), got);
  end_ = filled_ + valid;
  filled_ += got;
  if (valid < got || (eof_ && read_error_.empty() && !validator_.complete()))
    bad_encoding_ = true;
}

void Reader::throw_encoding_error() const {
  throw Error("invalid UTF-8 at byte offset " +
              std::to_string(validator_.error_offset()) + " (row " +
              std::to_string(rows_ + 1) + ")");
}

void Reader::keep_until(std::size_t stop) {
  if (write_ != pos_) std::memmove(buf_.get() + write_, buf_.get() + pos_, stop - pos_);
  write_ += stop - pos_;
  pos_ = stop;
}

bool Reader::deliver(std::vector<std::string_view>& fields, State next) {
  fields.resize(spans_.size());
  const char* const base = buf_.get();
  for (std::size_t i = 0; i < spans_.size(); ++i)
    fields[i] = std::string_view(base + spans_[i].first, spans_[i].second);
  state_ = next;
  ++rows_;
  return true;
}

bool Reader::scan_unquoted(State& state) {
  const char* const base = buf_.get();
  keep_until(static_cast<std::size_t>(find_delimiter(base + pos_, base + end_) - base));
  if (pos_ == end_) return false;  // the field goes on in the next block
  const char c = base[pos_++];
  end_field();
  if (c == ',') {
    begin_field();
    state = State::StartField;
    return false;
  }
  state = c == '\r' ? State::AfterCr : State::StartRecord;
  return true;
}

void Reader::scan_quoted(State& state) {
  const char* const base = buf_.get();
  const void* quote = std::memchr(base + pos_, '"', end_ - pos_);
  keep_until(quote == nullptr ? end_ : static_cast<std::size_t>(static_cast<const char*>(quote) - base));
  if (quote == nullptr) return;
  ++pos_;
  state = State::QuoteInQuoted;
}

bool Reader::next(std::vector<std::string_view>& fields) {
  State state = state_;
  row_start_ = pos_;  // the previous row's views are given up
  spans_.clear();
  for (;;) {
    if (pos_ == end_ && !refill()) {
      // End of input: a row that has begun ends here.
      if (state == State::StartRecord || state == State::AfterCr) {
        state_ = State::StartRecord;
        return false;
      }
      end_field();
      return deliver(fields, State::StartRecord);
    }
    const char c = buf_[pos_];
    switch (state) {
      case State::AfterCr:
        if (c == '\n') ++pos_;
        row_start_ = pos_;
        state = State::StartRecord;
        break;
      case State::StartRecord:
        if (c == '\n' || c == '\r') {  // an empty line: a row of no fields
          ++pos_;
          return deliver(fields, c == '\r' ? State::AfterCr : State::StartRecord);
        }
        begin_field();
        state = State::StartField;
        break;
      case State::StartField:
        if (c == '"') {
          ++pos_;
          begin_field();
          state = State::InQuoted;
        } else {
          state = State::InField;
        }
        break;
      case State::InField:
        if (scan_unquoted(state)) return deliver(fields, state);
        break;
      case State::InQuoted:
        scan_quoted(state);
        break;
      case State::QuoteInQuoted:
        if (c == '"') {  // a doubled quote stands for one
          ++pos_;
          buf_[write_++] = '"';
          state = State::InQuoted;
        } else {  // the quote closed the field; the rest is plain text
          state = State::InField;
        }
        break;
    }
  }
}

bool Reader::next(std::vector<std::string>& row) {
  if (!next(views_)) return false;
  row.resize(views_.size());
  for (std::size_t i = 0; i < views_.size(); ++i) row[i].assign(views_[i].data(), views_[i].size());
  return true;
}

}  // namespace csv
