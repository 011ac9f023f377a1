// The CSV reader on any bytes, read in blocks of a size the input chooses:
// the rows never depend on the block size, a failure comes at the same row
// whatever the size, and every file read in full survives a round trip
// through the writer unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "csv/error.h"
#include "csv/reader.h"
#include "csv/writer.h"
#include "fuzz/check.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// What reading `bytes` gives: the rows delivered and whether it failed.
struct Reading {
  Rows rows;
  bool failed = false;
};

Reading read_all(const std::string& bytes, std::size_t block_size) {
  Reading out;
  // fmemopen cannot open an empty buffer in every C library: a file of
  // nothing is an empty temporary file.
  std::FILE* f = bytes.empty() ? std::tmpfile() : fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  FUZZ_CHECK(f != nullptr);
  try {
    csv::Reader reader(f, block_size);
    std::vector<std::string> row;
    while (reader.next(row)) out.rows.push_back(row);
  } catch (const csv::Error&) {
    out.failed = true;
  }
  std::fclose(f);
  return out;
}

// The writer's output for `rows`.  One writer on one memory stream serves
// every input: a fresh writer's large buffer would cost more than the rest.
std::string write_all(const Rows& rows) {
  static char* data = nullptr;
  static std::size_t size = 0;
  static std::FILE* const stream = open_memstream(&data, &size);
  static csv::Writer writer(stream);
  FUZZ_CHECK(stream != nullptr && std::fseek(stream, 0, SEEK_SET) == 0);
  for (const auto& row : rows) writer.write_row(row);
  writer.flush();  // sets size to the stream's position
  return std::string(data, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t block_size = 1 + data[0] % 17;  // small blocks cut rows, fields and characters
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const Reading whole = read_all(bytes, csv::Reader::kDefaultBlockSize);
  const Reading pieces = read_all(bytes, block_size);
  FUZZ_CHECK(whole.failed == pieces.failed);
  FUZZ_CHECK(whole.rows == pieces.rows);
  if (whole.failed) return 0;
  const std::string written = write_all(whole.rows);
  const Reading again = read_all(written, block_size);
  FUZZ_CHECK(!again.failed);
  FUZZ_CHECK(again.rows == whole.rows);
  FUZZ_CHECK(write_all(again.rows) == written);
  return 0;
}
