#include "csv/writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "csv/error.h"
#include "csv/reader.h"

namespace {

using Row = std::vector<std::string>;

// Everything in `f` from its start.
std::string contents(std::FILE* f) {
  std::rewind(f);
  std::string out;
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.append(chunk, n);
  return out;
}

struct WriteCase {
  Row fields;
  std::string bytes;
};

const WriteCase kWriteCases[] = {
    {{"a", "b c", "1"}, "a,b c,1\r\n"},
    {{"a,b", "c"}, "\"a,b\",c\r\n"},
    {{"say \"hi\"", "\""}, "\"say \"\"hi\"\"\",\"\"\"\"\r\n"},
    {{"a\rb", "c\nd", "e\r\nf"}, "\"a\rb\",\"c\nd\",\"e\r\nf\"\r\n"},
    {{"", "x", ""}, ",x,\r\n"},
    {{"", ""}, ",\r\n"},
    {{""}, "\"\"\r\n"},
    {{}, "\r\n"},
    {{" 日本語 ", "テスト,です"}, " 日本語 ,\"テスト,です\"\r\n"},
    {{"\xEF\xBB\xBFx"}, "\xEF\xBB\xBFx\r\n"},
};

TEST(CsvWriter, WritesEachRowInTheFormat) {
  for (const WriteCase& c : kWriteCases) {
    SCOPED_TRACE(c.bytes);
    csv::FilePtr f(std::tmpfile());
    ASSERT_TRUE(f);
    {
      csv::Writer writer(f.get());
      writer.write_row(c.fields);
      const std::vector<std::string_view> views(c.fields.begin(), c.fields.end());
      writer.write_row(views.data(), views.size());
      writer.flush();
    }
    EXPECT_EQ(contents(f.get()), c.bytes + c.bytes);
  }
}

TEST(CsvWriter, RoundTripsThroughTheReader) {
  std::vector<Row> rows;
  for (const WriteCase& c : kWriteCases) rows.push_back(c.fields);
  rows.push_back({std::string(100000, 'z') + "\"\r\n,", "tail"});
  csv::FilePtr f(std::tmpfile());
  ASSERT_TRUE(f);
  csv::Writer writer(f.get());
  for (const Row& r : rows) writer.write_row(r);
  writer.flush();
  std::rewind(f.get());
  csv::Reader reader(f.get());
  std::vector<Row> back;
  Row row;
  while (reader.next(row)) back.push_back(row);
  EXPECT_TRUE(back == rows);
}

TEST(CsvWriter, CreatesAFileAndReportsFailures) {
  const std::string path = ::testing::TempDir() + "csv_writer_test.csv";
  {
    csv::Writer writer = csv::Writer::create(path);
    writer.write_row({"h"});
    writer.close();
  }
  std::ostringstream written;
  written << std::ifstream(path, std::ios::binary).rdbuf();
  EXPECT_EQ(written.str(), "h\r\n");
  std::remove(path.c_str());

  EXPECT_THROW(csv::Writer::create(::testing::TempDir() + "no-such-dir/x.csv"),
               csv::Error);

  // A device that is always full: small rows fail at flush(), a large
  // amount of output already in write_row().
  csv::FilePtr dev = csv::open_file("/dev/full", "wb");
  csv::Writer small(dev.get());
  small.write_row({"a"});
  EXPECT_THROW(small.flush(), csv::Error);

  csv::FilePtr full = csv::open_file("/dev/full", "wb");
  csv::Writer large(full.get());
  try {
    for (int i = 0; i < 100; ++i) large.write_row({std::string(10000, 'x')});
    ADD_FAILURE() << "writing a megabyte to a full device must throw";
  } catch (const csv::Error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("cannot write file: ", 0), 0u) << e.what();
  }
}

}  // namespace
