/*
 * Tests of csv::Reader. Each input in a table is read with block sizes from one byte up to the
 * default, through both the copying and the view-returning next(), so every delimiter, quote and
 * multi-byte sequence also falls across a block boundary. read_all drives a reader to its end and
 * records the rows and any error message. It also checks that the end and a failure both persist
 * and that rows_read() matches the rows collected. Further tests cover the offset and row named by
 * an encoding error, rows longer than the buffer, and opening by path, including the refusal of
 * files that are not regular.
 */
#include "csv/reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "csv/error.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A temporary stream holding `bytes`, positioned at its start.
csv::FilePtr stream_of(const std::string& bytes) {
  // EXPECT_TRUE rather than ASSERT_TRUE, since an ASSERT may only be used in a function returning
  // void; rewind puts the reader at byte 0 after the write.
  csv::FilePtr f(std::tmpfile());
  EXPECT_TRUE(f);
  std::fwrite(bytes.data(), 1, bytes.size(), f.get());
  std::rewind(f.get());
  return f;
}

// What a full read delivered: the rows, then the error message if one ended
// it (empty when the input ended normally).
struct Outcome {
  Rows rows;
  std::string error;
};

// The reader's two ways of handing out a row.
enum class Api { copies, views };

// Copies a row of views, checking that none of them has a null data(),
// which SQLite would bind as NULL instead of an empty text.
std::vector<std::string> copy_of(const std::vector<std::string_view>& views) {
  std::vector<std::string> row;
  for (const std::string_view v : views) {
    EXPECT_NE(v.data(), nullptr);
    row.emplace_back(v);
  }
  return row;
}

// Reads `bytes` to the end with blocks of `block` bytes, passing the same
// row vector to every call as an importer would.
Outcome read_all(const std::string& bytes, std::size_t block, Api api = Api::copies) {
  // `f` is declared before `reader`, so the reader is destroyed first and never outlives the
  // stream it does not own.
  csv::FilePtr f = stream_of(bytes);
  csv::Reader reader(f.get(), block);
  Outcome out;
  // The same `row` and `views` are passed to every call, so the reader's reuse of strings and
  // vector slots from the previous row is exercised.
  std::vector<std::string> row;
  std::vector<std::string_view> views;
  // Hides which API is used; the view path copies through copy_of so both paths yield rows of
  // strings that compare alike.
  auto next = [&] {
    if (api == Api::copies) return reader.next(row);
    if (!reader.next(views)) return false;
    row = copy_of(views);
    return true;
  };
  try {
    while (next()) out.rows.push_back(row);
    // After next() has returned false once, a further call must return false again rather than
    // throw or deliver a row.
    EXPECT_FALSE(next()) << "end of input must stay the end";
  } catch (const csv::Error& e) {
    out.error = e.what();
    // After a throw, the next call must throw too; the reader keeps its failure state.
    EXPECT_THROW(next(), csv::Error) << "a failure must persist";
  }
  // rows_read() counts only delivered rows, so it matches even when an error cut the read short.
  EXPECT_EQ(reader.rows_read(), out.rows.size());
  return out;
}

// Block sizes that put block boundaries everywhere, plus the normal one.
const std::size_t kBlocks[] = {1, 2, 3, 5, csv::Reader::kDefaultBlockSize};

struct ReadCase {
  const char* name;
  std::string input;
  Rows rows;
  // For failing cases, `rows` lists only the rows delivered before the parse reached the bad byte.
  bool fails;  // whether reading must end with an encoding error
};

// In a failing case the row holding the bad byte is never delivered. For example, with "a\nb\xFF"
// only {"a"} comes out, because row "b" never completes.
const ReadCase kReadCases[] = {
    {"empty file", "", {}, false},
    {"LF", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}, false},
    {"CRLF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, false},
    {"CR", "a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}, false},
    {"mixed ends, last row without one", "a\r\nb\rc\nd",
     {{"a"}, {"b"}, {"c"}, {"d"}}, false},
    {"BOM kept in the first field", "\xEF\xBB\xBFid,name\r\n1,x",
     {{"\xEF\xBB\xBFid", "name"}, {"1", "x"}}, false},
    {"BOM before a quote leaves the field unquoted",
     "\xEF\xBB\xBF\"a,b\"", {{"\xEF\xBB\xBF\"a", "b\""}}, false},
    {"blanks belong to fields", " a , b \n", {{" a ", " b "}}, false},
    {"quoted commas and line breaks kept",
     "\"a,b\",\"l1\nl2\",\"c\rd\",\"e\r\nf\"\r\nx",
     {{"a,b", "l1\nl2", "c\rd", "e\r\nf"}, {"x"}}, false},
    {"doubled quotes", "\"say \"\"hi\"\"\",\"\"\"\"\n",
     {{"say \"hi\"", "\""}}, false},
    {"text after the closing quote", "\"ab\"cd,x\n\"ab\" \"c\"\"\n",
     {{"abcd", "x"}, {"ab \"c\"\""}}, false},
    {"quote inside an unquoted field", "a\"b,c\"\"d\", \"e,f\"\n",
     {{"a\"b", "c\"\"d\"", " \"e", "f\""}}, false},
    {"quoted field open at end of file", "a,\"b,c\nd\"\"",
     {{"a", "b,c\nd\""}}, false},
    {"closing quote at end of file", "\"\"\n\"ab\"", {{""}, {"ab"}}, false},
    {"empty lines are rows without fields", "a\n\nb\r\n\r\nc\r\rd\n\n",
     {{"a"}, {}, {"b"}, {}, {"c"}, {}, {"d"}, {}}, false},
    {"only a line end", "\r\n", {{}}, false},
    {"delimiters at every place in an eight-byte word",
     "abcdefghi,jklmnopqrstuvw\r0123456789abcdef\nx,yz,abcdefg,,hijklmno\r\n",
     {{"abcdefghi", "jklmnopqrstuvw"}, {"0123456789abcdef"}, {"x", "yz", "abcdefg", "", "hijklmno"}}, false},
    {"trailing commas", "a,\n,\n,", {{"a", ""}, {"", ""}, {"", ""}}, false},
    {"multi-byte text", "日本語,\"テ,スト\"\n😀\xF4\x8F\xBF\xBF,\xE0\xA0\x80",
     {{"日本語", "テ,スト"}, {"😀\xF4\x8F\xBF\xBF", "\xE0\xA0\x80"}}, false},
    {"edges of the two- and three-byte ranges", "\xC2\x80,\xDF\xBF,\xE0\xA0\x80,\xED\x9F\xBF,\xEE\x80\x80,\xEF\xBF\xBF\n",
     {{"\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xED\x9F\xBF", "\xEE\x80\x80", "\xEF\xBF\xBF"}}, false},
    {"two-byte lead before ASCII", "a\n\xC3" "a\n", {{"a"}}, true},
    {"three-byte lead with a bad last byte", "a\n\xE3\x81\xC0\n", {{"a"}}, true},
    {"surrogate ED BF BF", "a\n\xED\xBF\xBF\n", {{"a"}}, true},
    {"lone 0xFF", "a\nb\xFF" "c\nd\n", {{"a"}}, true},
    {"stray continuation byte", "\x80", {}, true},
    {"sequence truncated at end of file", "a\n\xE3\x81", {{"a"}}, true},
    {"sequence cut short by ASCII", "a\n\xE3\x81" "b\n", {{"a"}}, true},
    {"overlong C0 80", "a,b\n\xC0\x80\n", {{"a", "b"}}, true},
    {"overlong E0 9F BF", "a\n\xE0\x9F\xBF\n", {{"a"}}, true},
    {"surrogate ED A0 80 in quotes", "x\n\"\xED\xA0\x80\"\n", {{"x"}}, true},
    {"above U+10FFFF", "x\n\xF4\x90\x80\x80", {{"x"}}, true},
};

TEST(CsvReader, ReadsEveryCaseWhateverTheBlockSize) {
  for (const ReadCase& c : kReadCases) {
    for (const std::size_t block : kBlocks) {
      for (const Api api : {Api::copies, Api::views}) {
        SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block) +
                     (api == Api::views ? ", views" : ", copies"));
        const Outcome out = read_all(c.input, block, api);
        EXPECT_EQ(out.rows, c.rows);
        if (c.fails) {
          EXPECT_NE(out.error.find("invalid UTF-8"), std::string::npos) << out.error;
        } else {
          EXPECT_EQ(out.error, "");
        }
      }
    }
  }
}

TEST(CsvReader, EncodingErrorNamesOffsetOfTheSequenceAndRow) {
  for (const std::size_t block : kBlocks) {
    SCOPED_TRACE(block);
    // Offset of the bad byte: a(0) \n(1) b(2) FF(3) gives offset 3; one row was delivered, so it
    // is row 2.
    EXPECT_EQ(read_all("a\nb\xFF\n", block).error,
              "invalid UTF-8 at byte offset 3 (row 2)");
    // The truncated E3 81 starts at offset 8 (a b , c CR LF d , occupy 0 to 7), so the offset is
    // that of the sequence's first byte, reported at end of input; row 2 again.
    EXPECT_EQ(read_all("ab,c\r\nd,\xE3\x81", block).error,
              "invalid UTF-8 at byte offset 8 (row 2)");
  }
}

TEST(CsvReader, FieldsLongerThanTheBuffer) {
  std::string plain, quoted;
  // `plain` has no delimiter and grows past three default blocks, so its row cannot fit the buffer
  // and forces it to double. `quoted` holds commas, CR LF every third piece and lone quotes.
  for (int i = 0; plain.size() < 3 * csv::Reader::kDefaultBlockSize; ++i) {
    plain += "x" + std::to_string(i) + ";";
    quoted += "y" + std::to_string(i) + (i % 3 == 0 ? ",\r\n" : "\"");
  }
  std::string escaped;
  // Doubles each quote so the quoted field unquotes back to `quoted`.
  for (const char c : quoted) escaped += c == '"' ? std::string("\"\"") : std::string(1, c);
  const std::string input = plain + ",\"" + escaped + "\"\n" + plain + "\n";
  // A small odd block and the default block, both reading rows larger than either.
  for (const std::size_t block : {std::size_t{7}, csv::Reader::kDefaultBlockSize}) {
    for (const Api api : {Api::copies, Api::views}) {
      SCOPED_TRACE(block);
      const Outcome out = read_all(input, block, api);
      EXPECT_EQ(out.error, "");
      EXPECT_TRUE(out.rows == (Rows{{plain, quoted}, {plain}}));
    }
  }
}

TEST(CsvReader, OpensAPathAndReportsFailures) {
  const std::string path = ::testing::TempDir() + "csv_reader_test.csv";
  std::ofstream(path, std::ios::binary) << "h1,h2\r\n1,2\r\n";
  csv::Reader reader = csv::Reader::open(path);
  std::vector<std::string> row;
  ASSERT_TRUE(reader.next(row));
  EXPECT_EQ(row, (std::vector<std::string>{"h1", "h2"}));
  ASSERT_TRUE(reader.next(row));
  EXPECT_EQ(row, (std::vector<std::string>{"1", "2"}));
  EXPECT_FALSE(reader.next(row));
  std::remove(path.c_str());

  const std::string missing = ::testing::TempDir() + "no-such-dir/x.csv";
  try {
    csv::Reader::open(missing);
    ADD_FAILURE() << "opening a missing file must throw";
  } catch (const csv::Error& e) {
    // rfind at position 0 tests only the prefix, since the reason text after it comes from the
    // system.
    EXPECT_EQ(std::string(e.what()).rfind("cannot open file: " + missing + ": ", 0), 0u)
        << e.what();
  }

  // Only regular files are read: a folder, a FIFO (which would block until
  // a writer comes) and a device (/dev/zero never ends) are refused at once.
  const std::string fifo = ::testing::TempDir() + "csv_reader_test.fifo";
  // Removes a FIFO left from an earlier run, so mkfifo does not fail because the path already
  // exists.
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Each entry pairs a path with the exact reason expected after "cannot open file: <path>: ".
  const struct {
    std::string path;
    std::string reason;
  } refused[] = {
      {::testing::TempDir(), "Is a directory"},
      {fifo, "not a regular file"},
      {"/dev/zero", "not a regular file"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.path);
    try {
      csv::Reader::open(c.path);
      ADD_FAILURE() << "opening must throw";
    } catch (const csv::Error& e) {
      // The whole message must match, prefix and reason alike.
      EXPECT_EQ(std::string(e.what()), "cannot open file: " + c.path + ": " + c.reason);
    }
  }
  std::remove(fifo.c_str());
}

}  // namespace
