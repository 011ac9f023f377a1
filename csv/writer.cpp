#include "csv/writer.h"

#include <utility>

#include "csv/error.h"

namespace csv {

namespace {

// Output is handed to the stream in pieces of about this size.
constexpr std::size_t kSpillSize = 256 * 1024;

// True when `field` must be enclosed in double quotes.
bool needs_quotes(std::string_view field) {
  for (const char c : field) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

}  // namespace

Writer::Writer(std::FILE* f, std::string name) : file_(f), name_(std::move(name)) {
  buf_.reserve(kSpillSize + 1024);
}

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
      buf_(std::move(other.buf_)) {
  other.buf_.clear();
}

Writer::~Writer() {
  if (file_ != nullptr && !buf_.empty())
    std::fwrite(buf_.data(), 1, buf_.size(), file_);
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
  if (count == 1 && field(0).empty()) {
    buf_ += "\"\"";
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) buf_ += ',';
      append_field(field(i));
    }
  }
  buf_ += "\r\n";
  if (buf_.size() >= kSpillSize) spill();
}

void Writer::append_field(std::string_view field) {
  if (!needs_quotes(field)) {
    buf_ += field;
    return;
  }
  buf_ += '"';
  for (std::size_t start = 0;;) {
    const std::size_t quote = field.find('"', start);
    if (quote == std::string_view::npos) {
      buf_ += field.substr(start);
      break;
    }
    buf_ += field.substr(start, quote + 1 - start);  // through the quote
    buf_ += '"';                                     // ... and once more
    start = quote + 1;
  }
  buf_ += '"';
}

void Writer::spill() {
  if (buf_.empty()) return;
  const std::size_t size = buf_.size();
  const std::size_t written = std::fwrite(buf_.data(), 1, size, file_);
  buf_.clear();
  if (written != size)
    throw Error(io_failure("cannot write file", name_));
}

void Writer::flush() {
  if (file_ == nullptr) return;
  spill();
  if (std::fflush(file_) != 0) throw Error(io_failure("cannot write file", name_));
}

void Writer::close() {
  flush();
  file_ = nullptr;
  if (owned_ && std::fclose(owned_.release()) != 0)
    throw Error(io_failure("cannot write file", name_));
}

}  // namespace csv
