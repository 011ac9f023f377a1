/*
 * Runs import_csv and export_csv on real files and databases in a temporary folder. The import
 * cases compare a full snapshot of the database before and after a failure, and check how recreate
 * and append give the columns their types. The export cases compare the output byte for byte, then
 * check that failures, permissions, symbolic and hard links, long names, a size limit and killed
 * runs leave the target either as it was or complete, and leave no stray file behind. When the
 * tests run as root, as_plain_user forks a child that gives up root so that permission refusals
 * still happen; FileSizeLimit makes writes past a set size fail with EFBIG.
 */
#include "pages/start/csv_transfer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "csv/error.h"
#include "db/error.h"
#include "db/statement.h"
#include "testing/temp_dir.h"
#include "text/value_forms.h"

namespace {

using pages::ImportMode;
using testing_support::TempDir;

void write_file(const std::string& path, const std::string& bytes) {
  // The temporary ofstream is flushed and closed at the end of this statement, so the bytes are on
  // disk before the next line imports or exports them.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  // Streaming the whole rdbuf copies every byte, NULs included, which the byte-for-byte
  // comparisons need.
  out << in.rdbuf();
  return out.str();
}

// The names in a folder.
std::set<std::string> listing(const std::string& folder) {
  std::set<std::string> names;
  // Only file names go in the set, so listings compare by name alone and in no particular order.
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// Everything a user could see of a database: each schema entry and every
// row of every table with its storage class, read on a fresh connection.
std::string snapshot(const std::string& db_path) {
  db::Connection conn(db_path);
  std::string out;
  // Ordering by name makes two snapshots comparable, and each schema row is printed whole, so a
  // changed column list or a dropped table shows up even when no row changed.
  for (const db::Row& entry : conn.execute("SELECT type, name, sql FROM sqlite_master ORDER BY name").fetchall()) {
    out += text::printed_row(entry) + "\n";
    // Only tables have rows to list; other schema entries add their own line and nothing more.
    if (std::get<std::string>(entry[0]) != "table") continue;
    const std::string name = std::get<std::string>(entry[1]);
    for (const db::Row& row : conn.execute("SELECT * FROM \"" + name + "\" ORDER BY rowid").fetchall())
      out += "  " + text::printed_row(row) + "\n";
  }
  return out;
}

// The cells are std::string values, so an expected row built here matches only values that come
// back as text.
db::Row texts(std::initializer_list<const char*> items) {
  db::Row row;
  for (const char* s : items) row.emplace_back(std::string(s));
  return row;
}

class CsvImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db::Connection conn(db_path);
    // The NOT NULL UNIQUE id gives the append cases a constraint to break, and the two rows are
    // the data whose survival shows that the import rolled back.
    conn.execute("CREATE TABLE t(id INTEGER NOT NULL UNIQUE, name TEXT NOT NULL)");
    conn.execute("INSERT INTO t VALUES (1, 'a'), (2, 'b')");
    // Committed so that the rows are in the file before the import opens its own connection.
    conn.commit();
  }

  // Imports `csv` into t on a connection of its own, as the page does.
  void import(const std::string& csv, ImportMode mode) {
    write_file(csv_path, csv);
    db::Connection conn(db_path);
    pages::import_csv(conn, "t", csv_path, mode);
    // This is reached only when the import returns, and it checks that the import committed its
    // transaction instead of leaving it open.
    EXPECT_FALSE(conn.in_transaction());
  }

  // Each query opens a new connection, so it reads only what the import committed.
  std::vector<db::Row> rows(const std::string& sql) { return db::Connection(db_path).execute(sql).fetchall(); }

  TempDir dir;
  std::string db_path = dir.file("x.db");
  std::string csv_path = dir.file("in.csv");
};

TEST_F(CsvImportTest, AFailedImportChangesNothing) {
  // The cases fail at different stages: SQLite refusing the create, the reader partway through the
  // file after earlier rows were inserted, a constraint on insert, an insert that does not fit the
  // table, and an empty file. Row numbers count the header as row 1, so in "id,name / 3,c / 4" the
  // short row is row 3.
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
  // The snapshot is taken once, so every case must leave exactly this state, including after the
  // cases that came before it.
  const std::string before = snapshot(db_path);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      import(c.csv, c.mode);
      // Every case must throw; reaching this line means the import succeeded.
      ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
      const std::string what = e.what();
      if (c.message.empty()) {
        // An empty file throws csv::Error with an empty description, so that case must compare
        // equal to "" rather than search for a part.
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
  // Reader::open fails before any transaction begins, and the table keeps its two rows.
  EXPECT_THROW(pages::import_csv(conn, "t", dir.file("none.csv"), ImportMode::recreate), csv::Error);
  // count(*) comes back as a 64-bit integer, hence the int64 cell.
  EXPECT_EQ(rows("SELECT count(*) FROM t"), (std::vector<db::Row>{{std::int64_t{2}}}));
}

// The input has extra bytes before "name" that stay part of the first column's name, a quoted
// field holding a comma, a quoted field holding CRLF, and a row of two empty fields.
TEST_F(CsvImportTest, RecreateMakesTextColumnsFromTheHeader) {
  import("\xEF\xBB\xBFname,qty\r\nfoo,1\r\n\"bar, baz\",\"2\r\nline\"\r\n,\r\n", ImportMode::recreate);
  EXPECT_EQ(rows("SELECT name, type FROM pragma_table_info('t')"),
            (std::vector<db::Row>{texts({"\xEF\xBB\xBFname", "TEXT"}), texts({"qty", "TEXT"})}));
  // The stored SQL shows both identifiers double-quoted and every column declared TEXT.
  EXPECT_EQ(rows("SELECT sql FROM sqlite_master WHERE name = 't'"),
            (std::vector<db::Row>{texts({"CREATE TABLE \"t\" (\"\xEF\xBB\xBFname\" TEXT, \"qty\" TEXT)"})}));
  // typeof shows every value stored as text under TEXT affinity, even "1" and the empty fields.
  EXPECT_EQ(rows("SELECT typeof(\"\xEF\xBB\xBFname\"), typeof(qty), * FROM t ORDER BY rowid"),
            (std::vector<db::Row>{texts({"text", "text", "foo", "1"}),
                                  texts({"text", "text", "bar, baz", "2\r\nline"}),
                                  texts({"text", "text", "", ""})}));
}

TEST_F(CsvImportTest, AppendLetsEachColumnsAffinityDecide) {
  {
    db::Connection conn(db_path);
    // Each column's declared type decides how a bound text is stored: "5" becomes an integer under
    // INTEGER and "2.5" a real under REAL, "007" stays text under TEXT, and "12" stays text in the
    // undeclared column x; "x" and empty fields stay text in every column.
    conn.execute("CREATE TABLE m(n INTEGER, r REAL, s TEXT, x)");
  }
  // This file ends its lines with bare LF instead of the CRLF used elsewhere.
  write_file(csv_path, "n,r,s,x\n5,2.5,007,12\n,x,,\n");
  db::Connection conn(db_path);
  pages::import_csv(conn, "m", csv_path, ImportMode::append);
  EXPECT_EQ(rows("SELECT typeof(n), typeof(r), typeof(s), typeof(x) FROM m ORDER BY rowid"),
            (std::vector<db::Row>{texts({"integer", "real", "text", "text"}), texts({"text", "text", "text", "text"})}));
  EXPECT_EQ(rows("SELECT * FROM m ORDER BY rowid"),
            (std::vector<db::Row>{{std::int64_t{5}, 2.5, std::string("007"), std::string("12")},
                                  texts({"", "x", "", ""})}));
}

// With a header and no rows, append adds nothing and leaves the snapshot equal, while recreate
// still replaces t with the header's columns and leaves it empty.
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
    // The expected output shows the field forms: CRLF line ends; NULL and empty text both as empty
    // fields; a real 1.0 as "1.0"; the infinities as inf and -inf; the blob in its b-prefixed
    // form, quoted because that form holds double quotes. Fields with a comma, quote, CR or LF are
    // quoted with inner quotes doubled, while the non-ASCII text is written bare.
    const std::vector<db::Row> values = {
        {db::Null{}, 1.0},
        {1e16, 1.5e-05},
        {HUGE_VAL, std::int64_t{-7}},
        {db::Blob{std::string("\0'a\\\n\xff", 6)}, std::string("a,b")},
        {std::string("say \"hi\""), std::string("x\ry")},
        {std::string("line\nbreak"), std::string()},
        {std::string("日本語"), -HUGE_VAL},
    };
    // Each Row binds its values with their own types, so 1.0 is stored as a real and the Blob as a
    // blob.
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

// Texts are written from where SQLite holds them and the other values from
// their forms: a NUL inside a text, a text larger than the writer's buffer,
// every type in one column from row to row (each row's own value, never the
// previous row's).
TEST_F(CsvExportTest, EveryValueIsItsOwnRowsValue) {
  std::string huge(600 * 1024, 'h');
  // Every thousandth byte of the 614400 is a quote, 615 quotes in all, so the expected field is
  // the text in quotes with each of those 615 doubled.
  for (std::size_t i = 0; i < huge.size(); i += 1000) huge[i] = '"';
  std::string huge_field = "\"";
  for (const char c : huge) huge_field += c == '"' ? "\"\"" : std::string(1, c);
  huge_field += "\"";
  // Each column changes type from row to row, so a field left over from the previous row would
  // show up as a wrong value.
  const std::vector<db::Row> values = {
      {std::string("a\0b", 3), std::int64_t{INT64_MIN}},
      {std::int64_t{12345678901234567}, std::string("x")},
      {db::Null{}, 2.5},
      {huge, db::Blob{"q"}},
      {std::string(), db::Null{}},
      {std::string("\"\0,", 3), std::string("last")},
  };
  {
    db::Connection conn(db_path);
    conn.execute("CREATE TABLE m(a, b)");
    for (const db::Row& row : values) conn.execute("INSERT INTO m VALUES (?, ?)", row);
    conn.commit();
  }
  const std::string out = dir.file("out.csv");
  EXPECT_EQ(export_failure("m", out), "none");
  // INT64_MIN is written in full; a text holding a NUL but no special character goes out unquoted,
  // while the last text, which starts with a quote, is quoted with that quote doubled and its NUL
  // and comma kept inside, 13 bytes in all.
  const std::string expected = std::string("a,b\r\n") + std::string("a\0b", 3) + ",-9223372036854775808\r\n" +
                               "12345678901234567,x\r\n" + ",2.5\r\n" + huge_field + ",b'q'\r\n" + ",\r\n" +
                               std::string("\"\"\"\0,\",last\r\n", 13);
  const std::string got = read_file(out);
  // Sizes are compared first to give a readable message, and the full comparison goes through
  // EXPECT_TRUE so that a mismatch does not print 600 KiB of text.
  EXPECT_EQ(got.size(), expected.size());
  EXPECT_TRUE(got == expected);
}

TEST_F(CsvExportTest, AnEmptyTableGivesItsHeaderRow) {
  // The header row quotes "y,z" because of its comma, and an empty table writes that header alone.
  db::Connection(db_path).execute("CREATE TABLE e(x, \"y,z\")");
  const std::string out = dir.file("out.csv");
  EXPECT_EQ(export_failure("e", out), "none");
  EXPECT_EQ(read_file(out), "x,\"y,z\"\r\n");
}

// Sets the largest file this process may write (writes past it fail with
// EFBIG instead of raising SIGXFSZ) for the life of the object.
class FileSizeLimit {
 public:
  // Only the soft limit changes, which an unprivileged process may lower; the saved limit and the
  // old handler are put back by the destructor, so later tests can write freely.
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
    // The third value is an invalid byte stored as text, so the query fails only after two good
    // rows are already in the staged file.
    conn.execute("INSERT INTO bad VALUES ('fine'), ('fine'), (CAST(x'ff' AS TEXT))");
    db::Statement insert = conn.prepare("INSERT INTO big VALUES (?)");
    // 400 rows of 4096 bytes come to about 1.6 MB of output, far past the 64 KiB limit that the
    // write-failure case sets.
    for (int i = 0; i < 400; ++i) conn.run(insert, {std::string(4096, 'z')});
    conn.commit();
  }
  // A folder named like a CSV file is a target that exists but is not a regular file.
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
  // The listing includes old.csv, and every case must leave exactly these names, so no staged file
  // may outlive a failure.
  const std::set<std::string> before = listing(dir.path);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.limit_file_size) {
      // The limit holds only inside this block, so the checks after it read and list the folder
      // without it.
      FileSizeLimit limit(64 * 1024);
      EXPECT_EQ(export_failure(c.table, c.target), c.failure);
    } else {
      EXPECT_EQ(export_failure(c.table, c.target), c.failure);
    }
    EXPECT_EQ(read_file(dir.file("old.csv")), old_contents);
    EXPECT_EQ(listing(dir.path), before);
    // The case whose target is this folder must not have written anything inside it.
    EXPECT_TRUE(listing(dir.file("folder.csv")).empty());
  }
}

// Permission bits of the file at `path`.
mode_t mode_of(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  // 07777 keeps the permission bits plus setuid, setgid and sticky, and drops the file type bits.
  return st.st_mode & 07777;
}

TEST_F(CsvExportTest, PermissionsAreThoseOfAnOverwrittenOrANewFile) {
  db::Connection(db_path).execute("CREATE TABLE t(x)");
  const std::string existing = dir.file("existing.csv");
  write_file(existing, "old");
  // An unusual mode such as 0604 can only come back if the export kept the existing file's mode.
  chmod(existing.c_str(), 0604);
  EXPECT_EQ(export_failure("t", existing), "none");
  EXPECT_EQ(mode_of(existing), 0604u);

  const std::string fresh = dir.file("fresh.csv");
  const std::string plain = dir.file("plain.csv");
  // ofstream creates the file with the process's default mode after the umask, which a newly
  // exported file must match.
  write_file(plain, "");  // created with the process's usual mode
  EXPECT_EQ(export_failure("t", fresh), "none");
  EXPECT_EQ(mode_of(fresh), mode_of(plain));
  // An empty table with one column x writes only its header line.
  EXPECT_EQ(read_file(fresh), "x\r\n");
}

// --- targets as a careless or hostile user leaves them ---

// Runs `body` as a user without root's powers: in a child that takes the
// "nobody" account when the tests run as root, else in this process.
// Returns what `body` returned (a description of the outcome).
std::string as_plain_user(const std::function<std::string()>& body) {
  if (geteuid() != 0) return body();
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // The group is dropped before the user because once setuid gives up root, setgid would no
    // longer be allowed.
    std::string out = setgid(65534) == 0 && setuid(65534) == 0 ? body() : "cannot drop root";
    // The child's result can only get back through the pipe; _exit skips the destructors and exit
    // handlers inherited from the test process.
    if (write(fds[1], out.data(), out.size()) < 0) _exit(2);
    _exit(0);
  }
  // The parent closes its own write end, or read below would never see end of file once the child
  // exits.
  close(fds[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return out;
}

// Gives `path` to the plain user of as_plain_user().
void give_to_plain_user(const std::string& path) {
  if (geteuid() == 0) {
    // Only root may change a file's owner; a plain user already owns the files it created.
    EXPECT_EQ(chown(path.c_str(), 65534, 65534), 0) << path;
  }
}

struct stat stat_of(const std::string& path) {
  struct stat st {};
  // lstat describes a symbolic link itself rather than its target, which the link checks rely on.
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

class CsvTargetTest : public CsvExportTest {
 protected:
  void SetUp() override {
    // 0755 lets the unprivileged child reach files in the temporary folder.
    chmod(dir.path.c_str(), 0755);
    db::Connection conn(db_path);
    conn.execute("CREATE TABLE t(x, y)");
    conn.execute("INSERT INTO t VALUES ('new', 1), ('rows', 2)");
    conn.execute("CREATE TABLE bad(x)");
    // bad fails on its second row, after the first one has already been written.
    conn.execute("INSERT INTO bad VALUES ('fine'), (CAST(x'ff' AS TEXT))");
    conn.commit();
  }

  // Exports `table` to `target`; "none", or the class of failure and its
  // description.
  std::string run_export(const std::string& table, const std::string& target) {
    db::Connection conn(db_path);
    try {
      pages::export_csv(conn, table, target);
    } catch (const db::DatabaseError& e) {
      return std::string("database: ") + e.what();
    } catch (const csv::Error& e) {
      return std::string("csv: ") + e.what();
    } catch (const std::system_error& e) {
      return std::string("system: ") + e.what();
    }
    return "none";
  }

  const std::string kNew = "x,y\r\nnew,1\r\nrows,2\r\n";
  const std::string kOld = "old contents\r\n";
};

TEST_F(CsvTargetTest, AReadOnlyTargetIsRefusedAndLeftAlone) {
  const std::string target = dir.file("out.csv");
  write_file(target, kOld);
  give_to_plain_user(target);
  chmod(target.c_str(), 0444);
  const struct stat before = stat_of(target);
  // The plain user owns the target but its mode is 0444, so opening it for writing is refused and
  // the system_error names the quoted target.
  EXPECT_EQ(as_plain_user([&] { return run_export("t", target); }),
            "system: cannot write file: '" + target + "': Permission denied");
  const struct stat after = stat_of(target);
  EXPECT_EQ(read_file(target), kOld);
  // The same inode, mode and group show that the file was neither replaced nor changed.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(listing(dir.path), (std::set<std::string>{"x.db", "out.csv"}));
}

TEST_F(CsvTargetTest, AWritableFileInAFolderThatIsNotIsWrittenInPlace) {
  const std::string folder = dir.file("locked");
  mkdir(folder.c_str(), 0755);
  const std::string target = folder + "/out.csv";
  write_file(target, kOld);
  give_to_plain_user(target);
  // As root the folder stays 0755 but belongs to root, so the plain user still cannot write in it;
  // otherwise removing write permission has the same effect.
  if (geteuid() != 0) chmod(folder.c_str(), 0555);
  const struct stat before = stat_of(target);
  EXPECT_EQ(as_plain_user([&] { return run_export("t", target); }), "none");
  EXPECT_EQ(read_file(target), kNew);
  // An unchanged inode shows the data was copied into the file rather than renamed over it.
  EXPECT_EQ(stat_of(target).st_ino, before.st_ino);
  EXPECT_EQ(listing(folder), (std::set<std::string>{"out.csv"}));
  // A database error in a later row leaves it as it was.
  write_file(target, kOld);
  EXPECT_EQ(as_plain_user([&] { return run_export("bad", target); }).rfind("database: ", 0), 0u);
  EXPECT_EQ(read_file(target), kOld);
  // No new file can be made there.
  const std::string fresh = folder + "/fresh.csv";
  // A new file can only be made in its folder, so creating it fails with csv::Error; here the name
  // appears without quotes.
  EXPECT_EQ(as_plain_user([&] { return run_export("t", fresh); }),
            "csv: cannot create file: " + fresh + ": Permission denied");
  EXPECT_EQ(listing(folder), (std::set<std::string>{"out.csv"}));
  // Write permission is restored so the temporary folder can be removed.
  chmod(folder.c_str(), 0755);
}

TEST_F(CsvTargetTest, ASymbolicLinkIsFollowed) {
  mkdir(dir.file("real").c_str(), 0755);
  write_file(dir.file("real/data.csv"), kOld);
  // Relative link targets resolve from the link's own folder.
  ASSERT_EQ(symlink("real/data.csv", dir.file("link.csv").c_str()), 0);
  ASSERT_EQ(symlink("real/later.csv", dir.file("dangling.csv").c_str()), 0);
  EXPECT_EQ(run_export("t", dir.file("link.csv")), "none");
  // The dangling link names a file that does not exist yet, so the export creates real/later.csv.
  EXPECT_EQ(run_export("t", dir.file("dangling.csv")), "none");
  // Both names are still links afterwards, so the data went to their targets and no link was
  // replaced.
  EXPECT_TRUE(S_ISLNK(stat_of(dir.file("link.csv")).st_mode));
  EXPECT_TRUE(S_ISLNK(stat_of(dir.file("dangling.csv")).st_mode));
  EXPECT_EQ(read_file(dir.file("real/data.csv")), kNew);
  EXPECT_EQ(read_file(dir.file("real/later.csv")), kNew);
  EXPECT_EQ(listing(dir.file("real")), (std::set<std::string>{"data.csv", "later.csv"}));
}

TEST_F(CsvTargetTest, ATargetWithOtherHardLinksKeepsThem) {
  const std::string target = dir.file("a.csv");
  write_file(target, kOld);
  ASSERT_EQ(link(target.c_str(), dir.file("b.csv").c_str()), 0);
  const struct stat before = stat_of(target);
  // A failed export must leave the content seen through the second name as it was.
  EXPECT_EQ(run_export("bad", target).rfind("database: ", 0), 0u);
  EXPECT_EQ(read_file(dir.file("b.csv")), kOld);
  EXPECT_EQ(run_export("t", target), "none");
  const struct stat after = stat_of(target);
  // The same inode with two links shows the data was copied into the shared file, so b.csv sees
  // the new rows.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(read_file(dir.file("b.csv")), kNew);
  EXPECT_EQ(listing(dir.path), (std::set<std::string>{"x.db", "a.csv", "b.csv"}));
}

TEST_F(CsvTargetTest, OwnerGroupAndPermissionsOfTheTargetStay) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another owner";
  const std::string target = dir.file("out.csv");
  write_file(target, kOld);
  // The owner, group and 0640 mode must survive however the export puts its data in place.
  ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
  chmod(target.c_str(), 0640);
  EXPECT_EQ(run_export("t", target), "none");
  const struct stat after = stat_of(target);
  EXPECT_EQ(read_file(target), kNew);
  EXPECT_EQ(after.st_uid, 65534u);
  EXPECT_EQ(after.st_gid, 65534u);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
}

TEST_F(CsvTargetTest, ANameNearTheFileSystemsLimitWorks) {
  std::string name;
  // Each あ is three bytes in UTF-8, so 81 of them plus ".csv" come to 243 + 4 = 247 bytes; the
  // first export creates the file and the second replaces it, and both must work at this length.
  for (int i = 0; i < 81; ++i) name += "あ";
  name += ".csv";  // 247 bytes
  ASSERT_EQ(name.size(), 247u);
  EXPECT_EQ(run_export("t", dir.file(name)), "none");
  write_file(dir.file(name), kOld);
  EXPECT_EQ(run_export("t", dir.file(name)), "none");
  EXPECT_EQ(read_file(dir.file(name)), kNew);
  EXPECT_EQ(listing(dir.path), (std::set<std::string>{"x.db", name}));
}

TEST_F(CsvTargetTest, AFullDiskIsReportedWithTheFilesName) {
  {
    db::Connection conn(db_path);
    conn.execute("CREATE TABLE big(x)");
    db::Statement insert = conn.prepare("INSERT INTO big VALUES (?)");
    for (int i = 0; i < 100; ++i) conn.run(insert, {std::string(4096, 'z')});
    conn.commit();
  }
  const std::string target = dir.file("out.csv");
  // 100 rows of 4096 bytes pass the 64 KiB limit, so a write fails with EFBIG; the message must
  // name the target, and the folder must end up holding only the database.
  FileSizeLimit limit(64 * 1024);
  EXPECT_EQ(run_export("big", target), "csv: cannot write file: " + target + ": File too large");
  EXPECT_EQ(listing(dir.path), (std::set<std::string>{"x.db"}));
}

TEST_F(CsvTargetTest, AStagedFileLeftByAKilledExportIsRemovedByTheNextOne) {
  // The stale file carries the staged-name prefix, and an export into this writable folder removes
  // it before staging its own data.
  write_file(dir.file(".brisa-k1ll3d.part"), "half an export");
  EXPECT_EQ(run_export("t", dir.file("out.csv")), "none");
  EXPECT_EQ(listing(dir.path), (std::set<std::string>{"x.db", "out.csv"}));
}

TEST_F(CsvTargetTest, AKilledExportLeavesNoStrayFile) {
  {
    db::Connection conn(db_path);
    conn.execute("CREATE TABLE big(x, y)");
    db::Statement insert = conn.prepare("INSERT INTO big VALUES (?, ?)");
    // 20000 rows of over 200 bytes give more than 4 MB of output, so an export lasts long enough
    // to be killed partway.
    for (int i = 0; i < 20000; ++i) conn.run(insert, {std::int64_t{i}, std::string(200, 'q')});
    conn.commit();
  }
  const std::string target = dir.file("out.csv");
  auto start_export = [&] {
    const pid_t pid = fork();
    // The child exits with _exit so that it never runs the parent's test teardown.
    if (pid == 0) {
      db::Connection conn(db_path);
      pages::export_csv(conn, "big", target);
      _exit(0);
    }
    return pid;
  };
  // One whole run for the length of an export and its output.
  const auto begin = std::chrono::steady_clock::now();
  waitpid(start_export(), nullptr, 0);
  const auto whole = std::chrono::steady_clock::now() - begin;
  const std::string complete = read_file(target);
  ASSERT_GT(complete.size(), 4000000u);

  // A fixed seed makes the kill times the same from run to run.
  std::mt19937 random(12);
  int killed_midway = 0;
  int strays = 0;
  // Kills that land after the export ended prove nothing, so keep going
  // (within bounds) until a dozen have landed mid-way, however busy the
  // machine is.
  for (int kill_number = 0; kill_number < 48 && killed_midway < 12; ++kill_number) {
    SCOPED_TRACE(kill_number);
    write_file(target, kOld);
    const pid_t pid = start_export();
    // The kill comes after a random 0 to 80 percent of a whole export's time.
    std::this_thread::sleep_for(whole * std::uniform_real_distribution<double>(0.0, 0.8)(random));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // WIFSIGNALED is false when the child finished before the kill landed; such runs do not count.
    if (WIFSIGNALED(status)) ++killed_midway;
    const std::string now = read_file(target);
    // The target must hold either the old data or the complete output, never part of the new.
    EXPECT_TRUE(now == kOld || now == complete) << now.size() << " bytes";
    std::set<std::string> names = listing(dir.path);
    names.erase("x.db");
    names.erase("out.csv");
    // A target that exists is replaced by linking the finished file in under
    // a staged name and renaming that over it.  A kill between those two
    // steps leaves the finished file under its staged name, which the next
    // export removes; nothing else may ever be left.
    for (const std::string& stray : names) {
      EXPECT_EQ(stray.rfind(".brisa-", 0), 0u) << stray;
      EXPECT_EQ(read_file(dir.file(stray)), complete) << stray;
      ++strays;
    }
    // A further complete export removes the stray staged file, so the listing that follows holds
    // only the database and the target.
    if (!names.empty()) waitpid(start_export(), nullptr, 0);
    EXPECT_EQ(listing(dir.path), (std::set<std::string>{"x.db", "out.csv"}));
  }
  EXPECT_GE(killed_midway, 12);
  // The window between the link and the rename is a few system calls wide.
  EXPECT_LE(strays, 2);
}

}  // namespace
