#include "pages/start/csv_transfer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "csv/error.h"
#include "db/error.h"
#include "testing/temp_dir.h"
#include "text/value_forms.h"

namespace {

using pages::ImportMode;
using testing_support::TempDir;

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The names in a folder.
std::set<std::string> listing(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// Everything a user could see of a database: each schema entry and every
// row of every table with its storage class, read on a fresh connection.
std::string snapshot(const std::string& db_path) {
  db::Connection conn(db_path);
  std::string out;
  for (const db::Row& entry : conn.execute("SELECT type, name, sql FROM sqlite_master ORDER BY name").fetchall()) {
    out += text::printed_row(entry) + "\n";
    if (std::get<std::string>(entry[0]) != "table") continue;
    const std::string name = std::get<std::string>(entry[1]);
    for (const db::Row& row : conn.execute("SELECT * FROM \"" + name + "\" ORDER BY rowid").fetchall())
      out += "  " + text::printed_row(row) + "\n";
  }
  return out;
}

db::Row texts(std::initializer_list<const char*> items) {
  db::Row row;
  for (const char* s : items) row.emplace_back(std::string(s));
  return row;
}

class CsvImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db::Connection conn(db_path);
    conn.execute("CREATE TABLE t(id INTEGER NOT NULL UNIQUE, name TEXT NOT NULL)");
    conn.execute("INSERT INTO t VALUES (1, 'a'), (2, 'b')");
    conn.commit();
  }

  // Imports `csv` into t on a connection of its own, as the page does.
  void import(const std::string& csv, ImportMode mode) {
    write_file(csv_path, csv);
    db::Connection conn(db_path);
    pages::import_csv(conn, "t", csv_path, mode);
    EXPECT_FALSE(conn.in_transaction());
  }

  std::vector<db::Row> rows(const std::string& sql) { return db::Connection(db_path).execute(sql).fetchall(); }

  TempDir dir;
  std::string db_path = dir.file("x.db");
  std::string csv_path = dir.file("in.csv");
};

TEST_F(CsvImportTest, AFailedImportChangesNothing) {
  struct Case {
    const char* name;
    ImportMode mode;
    std::string csv;
    std::string message;  // a part of the description, or all of it when empty is expected
  } cases[] = {
      {"repeated header name", ImportMode::recreate, "x,x\r\n1,2\r\n", "duplicate column name: x"},
      {"short row, recreate", ImportMode::recreate, "id,name\r\n3,c\r\n4\r\n5,e\r\n",
       "row 3 has 1 fields; the header has 2 fields"},
      {"long row, append", ImportMode::append, "id,name\r\n3,c\r\n4,d,x\r\n", "row 3 has 3 fields"},
      {"invalid UTF-8", ImportMode::recreate, "id,name\r\n3,c\r\n4,\xff\r\n5,e\r\n", "invalid UTF-8"},
      {"empty line", ImportMode::recreate, "id,name\r\n3,c\r\n\r\n5,e\r\n", "row 3 is empty"},
      {"unique constraint", ImportMode::append, "id,name\r\n3,c\r\n1,dup\r\n", "UNIQUE constraint failed: t.id"},
      {"header wider than the table", ImportMode::append, "a,b,c\r\n1,2,3\r\n",
       "table t has 2 columns but 3 values were supplied"},
      {"empty file", ImportMode::recreate, "", ""},
  };
  const std::string before = snapshot(db_path);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      import(c.csv, c.mode);
      ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
      const std::string what = e.what();
      if (c.message.empty()) {
        EXPECT_EQ(what, "");
      } else {
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
      }
    }
    EXPECT_EQ(snapshot(db_path), before);
  }
}

TEST_F(CsvImportTest, AMissingFileIsACsvError) {
  db::Connection conn(db_path);
  EXPECT_THROW(pages::import_csv(conn, "t", dir.file("none.csv"), ImportMode::recreate), csv::Error);
  EXPECT_EQ(rows("SELECT count(*) FROM t"), (std::vector<db::Row>{{std::int64_t{2}}}));
}

TEST_F(CsvImportTest, RecreateMakesTextColumnsFromTheHeader) {
  import("\xEF\xBB\xBFname,qty\r\nfoo,1\r\n\"bar, baz\",\"2\r\nline\"\r\n,\r\n", ImportMode::recreate);
  EXPECT_EQ(rows("SELECT name, type FROM pragma_table_info('t')"),
            (std::vector<db::Row>{texts({"\xEF\xBB\xBFname", "TEXT"}), texts({"qty", "TEXT"})}));
  EXPECT_EQ(rows("SELECT sql FROM sqlite_master WHERE name = 't'"),
            (std::vector<db::Row>{texts({"CREATE TABLE \"t\" (\"\xEF\xBB\xBFname\" TEXT, \"qty\" TEXT)"})}));
  EXPECT_EQ(rows("SELECT typeof(\"\xEF\xBB\xBFname\"), typeof(qty), * FROM t ORDER BY rowid"),
            (std::vector<db::Row>{texts({"text", "text", "foo", "1"}),
                                  texts({"text", "text", "bar, baz", "2\r\nline"}),
                                  texts({"text", "text", "", ""})}));
}

TEST_F(CsvImportTest, AppendLetsEachColumnsAffinityDecide) {
  {
    db::Connection conn(db_path);
    conn.execute("CREATE TABLE m(n INTEGER, r REAL, s TEXT, x)");
  }
  write_file(csv_path, "n,r,s,x\n5,2.5,007,12\n,x,,\n");
  db::Connection conn(db_path);
  pages::import_csv(conn, "m", csv_path, ImportMode::append);
  EXPECT_EQ(rows("SELECT typeof(n), typeof(r), typeof(s), typeof(x) FROM m ORDER BY rowid"),
            (std::vector<db::Row>{texts({"integer", "real", "text", "text"}), texts({"text", "text", "text", "text"})}));
  EXPECT_EQ(rows("SELECT * FROM m ORDER BY rowid"),
            (std::vector<db::Row>{{std::int64_t{5}, 2.5, std::string("007"), std::string("12")},
                                  texts({"", "x", "", ""})}));
}

TEST_F(CsvImportTest, AHeaderOnlyFile) {
  const std::string before = snapshot(db_path);
  import("id,name\r\n", ImportMode::append);
  EXPECT_EQ(snapshot(db_path), before);
  import("p,q\r\n", ImportMode::recreate);
  EXPECT_EQ(rows("SELECT name FROM pragma_table_info('t')"), (std::vector<db::Row>{texts({"p"}), texts({"q"})}));
  EXPECT_TRUE(rows("SELECT * FROM t").empty());
}

class CsvExportTest : public ::testing::Test {
 protected:
  // Runs the export and names the class of failure it threw: "database",
  // "csv", "system" or "none".
  std::string export_failure(const std::string& table, const std::string& target) {
    db::Connection conn(db_path);
    try {
      pages::export_csv(conn, table, target);
    } catch (const db::DatabaseError&) {
      return "database";
    } catch (const csv::Error&) {
      return "csv";
    } catch (const std::system_error&) {
      return "system";
    }
    return "none";
  }

  TempDir dir;
  std::string db_path = dir.file("x.db");
};

TEST_F(CsvExportTest, FieldFormsAreWrittenByteForByte) {
  {
    db::Connection conn(db_path);
    conn.execute("CREATE TABLE v(a, b)");
    const std::vector<db::Row> values = {
        {db::Null{}, 1.0},
        {1e16, 1.5e-05},
        {HUGE_VAL, std::int64_t{-7}},
        {db::Blob{std::string("\0'a\\\n\xff", 6)}, std::string("a,b")},
        {std::string("say \"hi\""), std::string("x\ry")},
        {std::string("line\nbreak"), std::string()},
        {std::string("日本語"), -HUGE_VAL},
    };
    for (const db::Row& row : values) conn.execute("INSERT INTO v VALUES (?, ?)", row);
    conn.commit();
  }
  const std::string out = dir.file("out.csv");
  EXPECT_EQ(export_failure("v", out), "none");
  EXPECT_EQ(read_file(out), std::string("a,b\r\n"
                                        ",1.0\r\n"
                                        "1e+16,1.5e-05\r\n"
                                        "inf,-7\r\n") +
                                R"("b""\x00'a\\\n\xff""","a,b")" "\r\n"
                                R"("say ""hi""",)" "\"x\ry\"\r\n"
                                "\"line\nbreak\",\r\n"
                                "日本語,-inf\r\n");
}

TEST_F(CsvExportTest, AnEmptyTableGivesItsHeaderRow) {
  db::Connection(db_path).execute("CREATE TABLE e(x, \"y,z\")");
  const std::string out = dir.file("out.csv");
  EXPECT_EQ(export_failure("e", out), "none");
  EXPECT_EQ(read_file(out), "x,\"y,z\"\r\n");
}

// Sets the largest file this process may write (writes past it fail with
// EFBIG instead of raising SIGXFSZ) for the life of the object.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = nullptr;
};

TEST_F(CsvExportTest, AFailedExportLeavesTheTargetAsItWas) {
  {
    db::Connection conn(db_path);
    conn.execute("CREATE TABLE ok(x)");
    conn.execute("CREATE TABLE bad(x)");
    conn.execute("CREATE TABLE big(x)");
    conn.execute("INSERT INTO ok VALUES ('fine')");
    conn.execute("INSERT INTO bad VALUES ('fine'), ('fine'), (CAST(x'ff' AS TEXT))");
    db::Statement insert = conn.prepare("INSERT INTO big VALUES (?)");
    for (int i = 0; i < 400; ++i) conn.run(insert, {std::string(4096, 'z')});
    conn.commit();
  }
  std::filesystem::create_directory(dir.file("folder.csv"));
  struct Case {
    const char* name;
    std::string table;
    std::string target;
    std::string failure;
    bool limit_file_size = false;
  } cases[] = {
      {"missing table", "gone", dir.file("old.csv"), "database"},
      {"undecodable text in a later row", "bad", dir.file("old.csv"), "database"},
      {"write failure", "big", dir.file("old.csv"), "csv", true},
      {"folder does not exist", "ok", dir.file("nowhere/old.csv"), "csv"},
      {"target is a folder", "ok", dir.file("folder.csv"), "system"},
  };
  const std::string old_contents = "old contents\r\n";
  write_file(dir.file("old.csv"), old_contents);
  const std::set<std::string> before = listing(dir.path);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.limit_file_size) {
      FileSizeLimit limit(64 * 1024);
      EXPECT_EQ(export_failure(c.table, c.target), c.failure);
    } else {
      EXPECT_EQ(export_failure(c.table, c.target), c.failure);
    }
    EXPECT_EQ(read_file(dir.file("old.csv")), old_contents);
    EXPECT_EQ(listing(dir.path), before);
    EXPECT_TRUE(listing(dir.file("folder.csv")).empty());
  }
}

// Permission bits of the file at `path`.
mode_t mode_of(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST_F(CsvExportTest, PermissionsAreThoseOfAnOverwrittenOrANewFile) {
  db::Connection(db_path).execute("CREATE TABLE t(x)");
  const std::string existing = dir.file("existing.csv");
  write_file(existing, "old");
  chmod(existing.c_str(), 0604);
  EXPECT_EQ(export_failure("t", existing), "none");
  EXPECT_EQ(mode_of(existing), 0604u);

  const std::string fresh = dir.file("fresh.csv");
  const std::string plain = dir.file("plain.csv");
  write_file(plain, "");  // created with the process's usual mode
  EXPECT_EQ(export_failure("t", fresh), "none");
  EXPECT_EQ(mode_of(fresh), mode_of(plain));
  EXPECT_EQ(read_file(fresh), "x\r\n");
}

}  // namespace
