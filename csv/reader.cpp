#include "csv/reader.h"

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

}  // namespace

Reader::Reader(std::FILE* f, std::size_t block_size)
    : file_(f),
      buf_(new char[block_size > 0 ? block_size : 1]),
      cap_(block_size > 0 ? block_size : 1) {}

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
  pos_ = 0;
  filled_ = std::fread(buf_.get(), 1, cap_, file_);
  if (filled_ < cap_) {
    if (std::ferror(file_)) read_error_ = io_failure("cannot read file", name_);
    eof_ = true;
  }
  end_ = validator_.feed(reinterpret_cast<const unsigned char*>(buf_.get()),
                         filled_);
  if (end_ < filled_ || (eof_ && read_error_.empty() && !validator_.complete()))
    bad_encoding_ = true;
}

void Reader::throw_encoding_error() const {
  throw Error("invalid UTF-8 at byte offset " +
              std::to_string(validator_.error_offset()) + " (row " +
              std::to_string(rows_ + 1) + ")");
}

void Reader::begin_field(std::vector<std::string>& row) {
  if (count_ < row.size()) {
    row[count_].clear();
  } else {
    row.emplace_back();
  }
  field_ = &row[count_];
  ++count_;
}

bool Reader::end_row(std::vector<std::string>& row, State next) {
  row.resize(count_);
  state_ = next;
  ++rows_;
  return true;
}

bool Reader::scan_unquoted(std::vector<std::string>& row, State& state) {
  const char* const begin = buf_.get() + pos_;
  const char* const end = buf_.get() + end_;
  const char* p = begin;
  while (p < end && !ends_unquoted(*p)) ++p;
  field_->append(begin, static_cast<std::size_t>(p - begin));
  pos_ = static_cast<std::size_t>(p - buf_.get());
  if (p == end) return false;  // the field goes on in the next block
  ++pos_;
  if (*p == ',') {
    begin_field(row);
    state = State::StartField;
    return false;
  }
  return end_row(row, *p == '\r' ? State::AfterCr : State::StartRecord);
}

void Reader::scan_quoted(State& state) {
  const char* const begin = buf_.get() + pos_;
  const std::size_t avail = end_ - pos_;
  const void* quote = std::memchr(begin, '"', avail);
  if (quote == nullptr) {
    field_->append(begin, avail);
    pos_ = end_;
    return;
  }
  const auto len = static_cast<std::size_t>(static_cast<const char*>(quote) - begin);
  field_->append(begin, len);
  pos_ += len + 1;
  state = State::QuoteInQuoted;
}

bool Reader::next(std::vector<std::string>& row) {
  State state = state_;
  count_ = 0;
  for (;;) {
    if (pos_ == end_ && !refill()) {
      // End of input: a row that has begun ends here.
      state_ = State::StartRecord;
      if (state == State::StartRecord || state == State::AfterCr) return false;
      return end_row(row, State::StartRecord);
    }
    const char c = buf_[pos_];
    switch (state) {
      case State::AfterCr:
        if (c == '\n') ++pos_;
        state = State::StartRecord;
        break;
      case State::StartRecord:
        if (c == '\n' || c == '\r') {  // an empty line: a row of no fields
          ++pos_;
          return end_row(row, c == '\r' ? State::AfterCr : State::StartRecord);
        }
        begin_field(row);
        state = State::StartField;
        break;
      case State::StartField:
        if (c == '"') {
          ++pos_;
          state = State::InQuoted;
        } else {
          state = State::InField;
        }
        break;
      case State::InField:
        if (scan_unquoted(row, state)) return true;
        break;
      case State::InQuoted:
        scan_quoted(state);
        break;
      case State::QuoteInQuoted:
        if (c == '"') {  // a doubled quote stands for one
          ++pos_;
          field_->push_back('"');
          state = State::InQuoted;
        } else {  // the quote closed the field; the rest is plain text
          state = State::InField;
        }
        break;
    }
  }
}

}  // namespace csv
