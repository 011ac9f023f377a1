// Buffered writer of comma-separated text.
//
// Format: UTF-8 bytes written as given, no byte-order mark; every row ends
// with CR LF; fields are separated by commas; a field holding a comma, a
// double quote, CR or LF is enclosed in double quotes with each double quote
// doubled, all others are written bare (empty ones included); a row of one
// single empty field is written as "" so that it does not read back as an
// empty line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "csv/file.h"

namespace csv {

class Writer {
 public:
  // Writes to `f`, which stays owned by the caller and must outlive the
  // writer; `name` names the file in failure messages.
  explicit Writer(std::FILE* f, std::string name = "");

  // Creates (or truncates) the file at `path`; throws csv::Error when it
  // cannot be created.  The writer owns and closes the file.
  static Writer create(const std::string& path);

  Writer(Writer&& other) noexcept;
  Writer& operator=(Writer&&) = delete;

  // Hands what is still buffered to the stream, ignoring failures; call
  // flush() or close() first to learn about them.
  ~Writer();

  // Appends one row.  Throws csv::Error when the buffer had to be written
  // out and that failed.
  void write_row(const std::vector<std::string>& fields);
  // The same for `count` fields starting at `fields`.
  void write_row(const std::string_view* fields, std::size_t count);

  // Writes out everything buffered and flushes the stream; throws
  // csv::Error on failure.
  void flush();

  // flush(), then closes the file when the writer owns it; throws
  // csv::Error on failure.  No row may be written afterwards.
  void close();

 private:
  Writer(FilePtr owned, std::string name);

  // Appends one row of `count` fields, where field(i) gives field i.
  template <class Field>
  void write_fields(std::size_t count, Field field);
  void append_field(std::string_view field);
  // Appends `n` bytes at `p`; what does not fit in the buffer goes to the
  // stream.  Throws on failure.
  void append(const char* p, std::size_t n);
  void append(char c) {
    if (used_ == kBufferSize) spill();
    buf_[used_++] = c;
  }
  // Writes the buffer to the stream and empties it; throws on failure.
  void spill();
  // Writes `n` bytes at `p` to the stream; throws on failure.
  void write_out(const char* p, std::size_t n);

  // Output is handed to the stream in pieces of this size.
  static constexpr std::size_t kBufferSize = 256 * 1024;

  FilePtr owned_;
  std::FILE* file_;
  std::string name_;  // path for messages; empty for a caller's stream
  std::unique_ptr<char[]> buf_;
  std::size_t used_ = 0;  // bytes of buf_ not yet handed to the stream
};

}  // namespace csv
