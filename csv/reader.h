// Streaming reader of comma-separated text.
//
// The input is read in blocks into one buffer, so memory stays flat whatever
// the size of the file.  Format:
//  - UTF-8, checked strictly; a byte-order mark is kept as text.
//  - A row ends at CR LF, LF or CR outside a quoted field; the last row
//    needs no line end.  An empty line is a row with no fields.
//  - Fields are separated by commas; blanks belong to the field.
//  - A field whose first character is a double quote runs to the next
//    double quote that is not doubled; inside, commas and line breaks are
//    kept unchanged and "" stands for one double quote.  Characters between
//    the closing quote and the next comma or line end are appended to the
//    field.  A quoted field still open at the end of the input ends there.
//  - A double quote inside a field that did not begin with one is an
//    ordinary character.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "csv/file.h"
#include "csv/utf8_validator.h"

namespace csv {

// Fields are handed out as views of the reader's own buffer, unquoted in
// place, so a row costs no copy and no allocation.  The buffer holds at
// least the row being read; it grows only for a row longer than itself.
class Reader {
 public:
  static constexpr std::size_t kDefaultBlockSize = 64 * 1024;

  // Reads from `f`, which stays owned by the caller and must outlive the
  // reader.  `block_size` (at least 1) is the largest number of bytes read
  // at once.
  explicit Reader(std::FILE* f, std::size_t block_size = kDefaultBlockSize);

  // Opens the file at `path` for reading; throws csv::Error when it cannot
  // be opened.  The reader owns and closes the file.
  static Reader open(const std::string& path,
                     std::size_t block_size = kDefaultBlockSize);

  // Reads the next row into `fields`, replacing its contents.  The views
  // point into the reader and stay valid until the next call of next() or
  // the reader's end; an empty field is an empty view whose data() is not
  // null.  Returns false, with `fields` untouched, at the end of the input.
  // Throws csv::Error on invalid UTF-8 or a read failure, when the parse
  // reaches the offending point: every row before it has been delivered;
  // `fields` is then unspecified and every further call throws again.
  bool next(std::vector<std::string_view>& fields);

  // The same, with the fields copied into `row` (the strings already in it
  // are reused to save allocations).
  bool next(std::vector<std::string>& row);

  // Number of rows delivered so far.
  std::size_t rows_read() const { return rows_; }

 private:
  enum class State {
    StartRecord,    // nothing of the row read yet
    AfterCr,        // a row just ended at CR; an LF right after belongs to it
    StartField,     // a field begun, none of its characters read yet
    InField,        // inside an unquoted field or after a closing quote
    InQuoted,       // inside a quoted field
    QuoteInQuoted,  // a double quote read inside a quoted field
  };

  Reader(FilePtr owned, std::string name, std::size_t block_size);

  // Makes unread bytes available at pos_; false at the end of the input.
  // Throws once the parse has reached an encoding or read failure.
  bool refill();
  // Moves the row being read to the front of the buffer (growing it when
  // the row fills it), then reads the next block and checks its encoding.
  void read_block();
  [[noreturn]] void throw_encoding_error() const;

  // Starts a field at pos_.
  void begin_field() { field_begin_ = write_ = pos_; }
  // Keeps the bytes from pos_ up to `stop` as part of the field being
  // read, moving them to write_ when unquoting has left a gap.
  void keep_until(std::size_t stop);
  // Ends the field being read.
  void end_field() { spans_.emplace_back(field_begin_, write_ - field_begin_); }
  // Hands out the row read so far and remembers the state in which the
  // next one starts.
  bool deliver(std::vector<std::string_view>& fields, State next);
  // Keeps the bytes of an unquoted field up to the next comma or line end
  // and acts on that delimiter; returns true when it ended the row.
  bool scan_unquoted(State& state);
  // Keeps the bytes of a quoted field up to the next double quote.
  void scan_quoted(State& state);

  FilePtr owned_;
  std::FILE* file_;
  std::string name_;  // path for messages; empty for a caller's stream
  std::size_t block_;
  std::unique_ptr<char[]> buf_;
  std::size_t cap_;
  std::size_t row_start_ = 0;  // first byte of the row being read
  std::size_t pos_ = 0;        // next unread byte
  std::size_t end_ = 0;        // end of the bytes that may be parsed
  std::size_t filled_ = 0;     // bytes in the buffer
  bool eof_ = false;
  bool bad_encoding_ = false;  // the stream fails at end_
  std::string read_error_;     // set when reading failed at end_
  Utf8Validator validator_;

  State state_ = State::StartRecord;
  std::size_t field_begin_ = 0;  // first byte of the field being read
  std::size_t write_ = 0;        // where its next kept byte goes
  std::vector<std::pair<std::size_t, std::size_t>> spans_;  // fields read: offset, length
  std::vector<std::string_view> views_;  // for the copying next()
  std::size_t rows_ = 0;
};

}  // namespace csv
