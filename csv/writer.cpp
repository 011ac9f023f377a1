/*
 * Turns rows into comma-separated bytes in a 256 KiB buffer and hands them to a stdio stream. Both
 * write_row overloads go through write_fields, which calls append_field for each field and append
 * for separators and line ends. append copies into buf_, calls spill when the bytes do not fit,
 * and writes pieces at least as large as the buffer straight to the stream. close clears file_, so
 * any later row throws.
 */
#include "csv/writer.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "csv/error.h"

namespace csv {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Nonzero when one of the eight bytes of `word` equals `c`.
constexpr std::uint64_t has_byte(std::uint64_t word, unsigned char c) {
  // The XOR turns each byte equal to c into zero. (x - kOnes) & ~x & kHighBits then sets a high
  // bit at the lowest zero byte, so the result is nonzero exactly when some byte matches.
  const std::uint64_t x = word ^ (kOnes * c);
  return (x - kOnes) & ~x & kHighBits;
}

// True for the bytes that make a field need double quotes.
constexpr bool special(unsigned char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }

// True when `field` must be enclosed in double quotes.  Looks at eight
// bytes at a time: the fields of a table are mostly short and plain.
bool needs_quotes(std::string_view field) {
  const auto* p = reinterpret_cast<const unsigned char*>(field.data());
  const std::size_t n = field.size();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    // memcpy reads eight bytes at any alignment.
    std::memcpy(&word, p + i, sizeof word);
    if (has_byte(word, ',') | has_byte(word, '"') | has_byte(word, '\r') | has_byte(word, '\n')) return true;
  }
  // Checks the last 0 to 7 bytes one at a time.
  for (; i < n; ++i) {
    if (special(p[i])) return true;
  }
  return false;
}

}  // namespace

Writer::Writer(std::FILE* f, std::string name)
    : file_(f), name_(std::move(name)), buf_(new char[kBufferSize]) {}

// The raw pointer is taken in the delegating call, before owned is moved into owned_.
Writer::Writer(FilePtr owned, std::string name) : Writer(owned.get(), std::move(name)) {
  owned_ = std::move(owned);
}

Writer Writer::create(const std::string& path) {
  return Writer(open_file(path, "wb"), path);
}

Writer::Writer(Writer&& other) noexcept
    : owned_(std::move(other.owned_)),
      file_(std::exchange(other.file_, nullptr)),
      name_(std::move(other.name_)),
      buf_(std::move(other.buf_)),
      used_(std::exchange(other.used_, 0)) {}

Writer::~Writer() {
  // A moved-from writer has file_ null, so it writes nothing.
  if (file_ != nullptr && used_ > 0) std::fwrite(buf_.get(), 1, used_, file_);
}

void Writer::write_row(const std::vector<std::string>& fields) {
  write_fields(fields.size(), [&](std::size_t i) { return std::string_view(fields[i]); });
}

void Writer::write_row(const std::string_view* fields, std::size_t count) {
  write_fields(count, [=](std::size_t i) { return fields[i]; });
}

template <class Field>
void Writer::write_fields(std::size_t count, Field field) {
  if (file_ == nullptr) throw Error("cannot write file: it is closed");
  // A row with no fields writes only CR LF.
  if (count == 1 && field(0).empty()) {
    append("\"\"", 2);
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) append(',');
      append_field(field(i));
    }
  }
  append("\r\n", 2);
}

void Writer::append_field(std::string_view field) {
  if (!needs_quotes(field)) {
    append(field.data(), field.size());
    return;
  }
  append('"');
  // Copies each run through its quote, then adds one more quote. For example, say "hi" becomes
  // "say ""hi""".
  for (std::size_t start = 0;;) {
    const std::size_t quote = field.find('"', start);
    if (quote == std::string_view::npos) {
      append(field.data() + start, field.size() - start);
      break;
    }
    append(field.data() + start, quote + 1 - start);  // through the quote
    append('"');                                      // ... and once more
    start = quote + 1;
  }
  append('"');
}

void Writer::append(const char* p, std::size_t n) {
  if (n == 0) return;  // p may be null then
  // Spilling first keeps the bytes in order. Afterwards the buffer is empty, so a piece smaller
  // than kBufferSize always fits.
  if (n > kBufferSize - used_) {
    spill();
    if (n >= kBufferSize) {
      write_out(p, n);
      return;
    }
  }
  std::memcpy(buf_.get() + used_, p, n);
  used_ += n;
}

void Writer::spill() {
  const std::size_t size = std::exchange(used_, 0);
  write_out(buf_.get(), size);
}

void Writer::write_out(const char* p, std::size_t n) {
  // A short fwrite count means failure.
  if (n > 0 && std::fwrite(p, 1, n, file_) != n) throw Error(io_failure("cannot write file", name_));
}

void Writer::flush() {
  if (file_ == nullptr) return;
  spill();
  if (std::fflush(file_) != 0) throw Error(io_failure("cannot write file", name_));
}

void Writer::close() {
  flush();
  // If flush throws, file_ stays set.
  file_ = nullptr;
  if (owned_ && std::fclose(owned_.release()) != 0)
    throw Error(io_failure("cannot write file", name_));
}

}  // namespace csv
