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

// The bytes of one field as the format wants them, spelled out byte by byte.
std::string expected_field(const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string out = "\"";
  for (const char c : field) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// The bytes of `rows` as the format wants them.
std::string expected_rows(const std::vector<Row>& rows) {
  std::string out;
  for (const Row& r : rows) {
    if (r.size() == 1 && r[0].empty()) {
      out += "\"\"";
    } else {
      for (std::size_t i = 0; i < r.size(); ++i) out += (i > 0 ? "," : "") + expected_field(r[i]);
    }
    out += "\r\n";
  }
  return out;
}

// Writes `rows` through both entry points and returns what reached the file.
std::string written(const std::vector<Row>& rows) {
  csv::FilePtr f(std::tmpfile());
  if (!f) return "(no temporary file)";
  {
    csv::Writer writer(f.get());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i % 2 == 0) {
        writer.write_row(rows[i]);
      } else {
        const std::vector<std::string_view> views(rows[i].begin(), rows[i].end());
        writer.write_row(views.data(), views.size());
      }
    }
    writer.flush();
  }
  return contents(f.get());
}

// Every byte that calls for quotes, and bytes that differ from one of them
// by a single bit, at every place of fields up to three words long: the
// writer looks at eight bytes at a time.
TEST(CsvWriter, QuotesWhereverTheSpecialByteStands) {
  const char probes[] = {',', '"', '\r', '\n', '-', '#', '\x0C', '\x0B', '\x0E', '\xAC', '\xA2', '\x8A', '\0'};
  std::vector<Row> rows;
  for (std::size_t length = 1; length <= 24; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (const char probe : probes) {
        std::string field(length, 'a');
        field[at] = probe;
        rows.push_back({field, "b"});
      }
    }
  }
  EXPECT_EQ(written(rows), expected_rows(rows));
}

// Fields that straddle the writer's buffer, fill it exactly or outgrow it,
// quoted and bare: the bytes come out as if written in one piece.
TEST(CsvWriter, FieldsAcrossAndBeyondTheBufferComeOutWhole) {
  std::vector<Row> rows;
  for (int i = 0; i < 40000; ++i) rows.push_back({std::string(i % 37, 'x') + (i % 3 == 0 ? "\"q\"" : "z"), "y,z"});
  rows.push_back({std::string(256 * 1024, 'b')});
  rows.push_back({std::string(256 * 1024 - 2, 'c')});
  std::string big(700 * 1024, 'd');
  for (std::size_t i = 0; i < big.size(); i += 4093) big[i] = '"';
  rows.push_back({big, std::string(300 * 1024, 'e'), ""});
  for (int i = 0; i < 1000; ++i) rows.push_back({"tail", std::string(i, '"')});
  const std::string out = written(rows);
  EXPECT_EQ(out.size(), expected_rows(rows).size());
  EXPECT_TRUE(out == expected_rows(rows));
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

  // A NUL would end the name early: the file before it is not created.
  try {
    csv::Writer::create(path + std::string("\0.txt", 5));
    ADD_FAILURE() << "a path holding a NUL must be refused";
  } catch (const csv::Error& e) {
    EXPECT_EQ(std::string(e.what()), "cannot open file: " + path + "\\0.txt: Invalid argument");
  }
  EXPECT_FALSE(std::ifstream(path).good());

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
