/*
 * Tests of the page's CSV handlers, driven through the GuiTest fixture's recording dialogs: paths
 * queued in dialogs.paths answer the file dialogs in turn, dialogs.file_dialogs counts the open
 * dialogs shown, and boxes() lists each box as "title|message". Each test builds a database in the
 * test folder with make_database, fills the entries as connecting would with show_connected, calls
 * one handler, and then checks the boxes, the entries and the rows of t. Refusal tests also check
 * that the database file is left untouched or never created.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "db/connection.h"
#include "pages/start/start_page.h"
#include "platform/platform.h"
#include "testing/gui_fixture.h"

namespace {

using testing_support::GuiTest;
using Rows = std::vector<db::Row>;

// The handlers' refusals in the "title|message" form that boxes() records, so the cases can name
// the box they expect.
const std::string kOpenDatabase = "エラー|データベースを開いてください。";
const std::string kSelectTable = "エラー|テーブルを選択してください。";
const std::string kChooseCsv = "エラー|.csvファイルを選んでください。";

// Cells are built as strings because make_database and every CSV load put text into t, so rows
// read back compare equal only as text.
db::Row texts(std::initializer_list<const char*> items) {
  db::Row row;
  for (const char* s : items) row.emplace_back(std::string(s));
  return row;
}

// Shared by every test: the page, the entry helpers and a one-row database in the fixture's
// folder.
class CsvPageTest : public GuiTest {
 protected:
  pages::StartPage& page() { return start_page(); }

  // Replaces the text of an entry whatever its state, leaving the state.
  void put(const tk::Widget& entry, const std::string& text) {
    // The state is saved and "normal" set first because ent12, ent10 and the others can be
    // disabled or read-only, which would stop set_entry_text from writing.
    const std::string state = entry.cget("-state");
    entry.configure({"-state", "normal"});
    page().set_entry_text(entry, text);
    entry.configure({"-state", state});
  }

  // Leaves the page as connecting `db_path` and selecting `table` does:
  // both copies of the path, the file's base name in ent1 and the table in
  // ent3, ent13 and ent14.
  void show_connected(const std::string& db_path, const std::string& table) {
    // Both copies are set because btn_insertcsv copies pathfile from the controller, while
    // btn_expocsv reads the page's own copy.
    window->pathfile = page().pathfile = db_path;
    window->tblname = page().tblname = table;
    put(page().ent1, std::filesystem::path(db_path).filename().string());
    // ent3 feeds the import, ent14 the export, and ent13 is filled as connecting fills it.
    for (const tk::Widget* e : {&page().ent3, &page().ent13, &page().ent14}) put(*e, table);
  }

  // A database with t(a, b) holding one row.
  std::string make_database() {
    // The commit makes the row visible to the handlers' own connections and to rows_of_t.
    const std::string path = dir.file("x.db");
    db::Connection conn(path);
    conn.execute("CREATE TABLE t(a, b)");
    conn.execute("INSERT INTO t VALUES ('1', '2')");
    conn.commit();
    return path;
  }

  std::string write_csv(const std::string& bytes) {
    const std::string path = dir.file("in.csv");
    // Binary mode writes "\r\n" as given, so the bytes the import reads are exactly those in the
    // test.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  Rows rows_of_t(const std::string& db_path) {
    // Ordering by rowid gives insertion order, so appended rows show up after the existing one.
    return db::Connection(db_path).execute("SELECT * FROM t ORDER BY rowid").fetchall();
  }

  // Both the boxes and the dialog count are reset, so each case sees only what its own call did.
  void clear_record() {
    dialogs.shown.clear();
    dialogs.file_dialogs = 0;
  }
};

// Refusals checked after the dialog, in order: no database, then no table, then a path not ending
// in ".csv" (letter case counts, so "data.CSV" is refused) or a cancel.
TEST_F(CsvPageTest, SelectCsvChecksAfterTheDialogInOrder) {
  struct Case {
    const char* db;
    const char* table;
    const char* chosen;  // "" is a cancelled dialog
    std::vector<std::string> boxes;
    const char* ent12;
  } cases[] = {
      {"", "", "", {kOpenDatabase}, ""},
      {"x.db", "", "data.txt", {kSelectTable}, ""},
      {"x.db", "t", "data.CSV", {kChooseCsv}, ""},
      {"x.db", "t", "", {kChooseCsv}, ""},
      {"x.db", "t", "/some where/データ.csv", {}, "/some where/データ.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.db) + "|" + c.table + "|" + c.chosen);
    clear_record();
    put(page().ent1, c.db);
    put(page().ent3, c.table);
    put(page().ent12, "old.csv");
    // Nothing is queued for a cancelled dialog, so open_file yields an empty path, which fails the
    // ".csv" check.
    if (*c.chosen != '\0') dialogs.paths.push_back(c.chosen);
    page().btn_selectcsv();
    // The dialog opens in every case, even with ent1 empty, because the checks come after it.
    EXPECT_EQ(dialogs.file_dialogs, 1);
    EXPECT_EQ(boxes(), c.boxes);
    // A refusal overwrites "old.csv" with ""; only an accepted path replaces it.
    EXPECT_EQ(page().entry_text(page().ent12), c.ent12);
    // dbname is copied from ent1 before any check, so even a refused call updates it.
    EXPECT_EQ(page().dbname, c.db);
  }
}

// The checks run in order: database, table, then path. ent12 is emptied only by the table refusal,
// which also covers ent3 holding the prompt text itself.
TEST_F(CsvPageTest, InsertCsvRefusesInOrderWithoutTouchingTheDatabase) {
  struct Case {
    const char* db;
    const char* table;
    const char* ent12;
    std::string box;
    const char* ent12_after;
  } cases[] = {
      {"", "", "", kOpenDatabase, ""},
      {"", "t", "in.csv", kOpenDatabase, "in.csv"},
      {"never.db", "", "in.csv", kSelectTable, ""},
      {"never.db", "テーブルを選択してください。", "in.csv", kSelectTable, ""},
      {"never.db", "t", "", kChooseCsv, ""},
  };
  // never.db does not exist; opening a connection would create it, so its absence afterwards shows
  // that no case got as far as the database.
  window->pathfile = dir.file("never.db");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.db) + "|" + c.table + "|" + c.ent12);
    clear_record();
    put(page().ent1, c.db);
    put(page().ent3, c.table);
    put(page().ent12, c.ent12);
    page().btn_insertcsv();
    EXPECT_EQ(boxes(), std::vector<std::string>{c.box});
    EXPECT_EQ(page().entry_text(page().ent12), c.ent12_after);
  }
  EXPECT_FALSE(platform::path_exists(dir.file("never.db")));
}

// The page's own pathfile is cleared so that the import can succeed only by copying
// controller.pathfile.
TEST_F(CsvPageTest, InsertCsvUsesTheRootPathAndTheCheckBox) {
  const std::string db_path = make_database();
  show_connected(db_path, "t");
  page().pathfile = "";  // the handler takes the root window's path
  put(page().ent12, write_csv("a,b\r\n3,4\r\n"));
  page().btn_insertcsv();
  // With the check box as the page starts, the rows are appended after the existing row of t.
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(page().pathfile, db_path);
  EXPECT_EQ(rows_of_t(db_path), (Rows{texts({"1", "2"}), texts({"3", "4"})}));

  // Setting Val1 to 0 unticks the box, so the next import recreates t from the header "p" and only
  // the row 5 remains.
  interp->call({"set", page().Val1, 0});
  put(page().ent12, write_csv("p\r\n5\r\n"));
  page().btn_insertcsv();
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(rows_of_t(db_path), (Rows{texts({"5"})}));
}

// The third line has one field against a two-field header; because the load is one transaction, t
// keeps its original row even though the mode recreates it.
TEST_F(CsvPageTest, AFailingFileIsReportedAndChangesNothing) {
  const std::string db_path = make_database();
  show_connected(db_path, "t");
  interp->call({"set", page().Val1, 0});
  put(page().ent12, write_csv("a,b\r\n3,4\r\n5\r\n"));
  page().btn_insertcsv();
  EXPECT_EQ(boxes(), std::vector<std::string>{"エラー|エクスポートエラー: row 3 has 1 fields; the header has 2 fields"});
  EXPECT_EQ(rows_of_t(db_path), (Rows{texts({"1", "2"})}));

  clear_record();
  // An empty file fails with an empty what(), so the box shows the prefix alone.
  put(page().ent12, write_csv(""));
  page().btn_insertcsv();
  EXPECT_EQ(boxes(), std::vector<std::string>{"エラー|エクスポートエラー: "});
  // No error escaped the handler: each failure was caught and shown as a box.
  EXPECT_TRUE(failures.empty());
}

// With ent14 empty, the handler stops before any save dialog, so file_dialogs stays 0.
TEST_F(CsvPageTest, ExportNeedsATableAndADestination) {
  page().btn_expocsv();
  EXPECT_EQ(boxes(), std::vector<std::string>{"エラー|左でテーブルを選択して下さい"});
  EXPECT_EQ(dialogs.file_dialogs, 0);

  clear_record();
  show_connected(make_database(), "t");
  page().btn_expocsv();
  // Nothing is queued, so save_file yields an empty target and the handler asks for a destination.
  EXPECT_EQ(boxes(), std::vector<std::string>{"エラー|保存先を選んで下さい。"});
  ASSERT_EQ(dialogs.save_options.size(), 1u);
  const tk::SaveFileOptions& o = dialogs.save_options[0];
  // The dialog offers the table's name as the file name, as export_dialog_options builds it.
  EXPECT_EQ(o.initial_file, "t");
  EXPECT_EQ(o.default_extension, ".csv");
  ASSERT_EQ(o.file_types.size(), 2u);
  EXPECT_EQ(o.file_types[0].label, "CSV files");
  EXPECT_EQ(o.file_types[0].pattern, "*.csv");
  EXPECT_EQ(o.file_types[1].label, "All files");
  EXPECT_EQ(o.file_types[1].pattern, "*.*");
  EXPECT_EQ(page().filecsv, "t");
}

TEST_F(CsvPageTest, ExportWritesTheFileOrReportsWhyNot) {
  const std::string db_path = make_database();
  show_connected(db_path, "t");
  const std::string out = dir.file("out.csv");
  dialogs.paths.push_back(out);
  page().btn_expocsv();
  EXPECT_TRUE(boxes().empty());
  std::ostringstream written;
  written << std::ifstream(out, std::ios::binary).rdbuf();
  // The export writes the header line and then each row, every line ending in "\r\n".
  EXPECT_EQ(written.str(), "a,b\r\n1,2\r\n");

  clear_record();
  dialogs.paths.push_back(dir.file("nowhere/out.csv"));
  page().btn_expocsv();
  ASSERT_EQ(boxes().size(), 1u);
  // rfind from position 0 returning 0 is a prefix test; the rest of the message comes from the
  // system.
  EXPECT_EQ(boxes()[0].rfind("エラー|エクスポートエラー: cannot create file", 0), 0u) << boxes()[0];
}

// A dropped table raises a database error, which has its own box, and neither the target nor any
// partly written file is left.
TEST_F(CsvPageTest, ExportingADroppedTableCreatesNoFile) {
  const std::string db_path = make_database();
  show_connected(db_path, "t");
  db::Connection(db_path).execute("DROP TABLE t");
  dialogs.paths.push_back(dir.file("out.csv"));
  page().btn_expocsv();
  EXPECT_EQ(boxes(), std::vector<std::string>{"エラー|データベースエラーが発生しました。"});
  EXPECT_FALSE(platform::path_exists(dir.file("out.csv")));
  // Only x.db remains in the folder, so no other file was created along the way.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
}

// The target is refused when it is the connected file by name, through a symbolic link, through a
// hard link, or by a path with "/./"; the rows of t are checked afterwards to confirm the file was
// not overwritten.
TEST_F(CsvPageTest, ExportOntoTheConnectedFileIsRefusedUnderAnyName) {
  const std::string db_path = make_database();
  show_connected(db_path, "t");
  const std::string link = dir.file("link.csv");
  const std::string second_name = dir.file("second.csv");
  ASSERT_EQ(symlink(db_path.c_str(), link.c_str()), 0);
  ASSERT_EQ(::link(db_path.c_str(), second_name.c_str()), 0);
  for (const std::string& target : {db_path, link, second_name, dir.path + "/./x.db"}) {
    SCOPED_TRACE(target);
    clear_record();
    dialogs.paths.push_back(target);
    page().btn_expocsv();
    EXPECT_EQ(boxes(), std::vector<std::string>{"エラー|ファイルは使用中です。"});
    EXPECT_EQ(rows_of_t(db_path), (Rows{texts({"1", "2"})}));
  }
}

TEST_F(CsvPageTest, ImportRefusesWhatIsNotARegularFileAtOnce) {
  const std::string db_path = make_database();
  show_connected(db_path, "t");
  const std::string fifo = dir.file("pipe.csv");
  // A FIFO stands for any path that names something other than a regular file.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    clear_record();
    put(page().ent12, path);
    page().btn_insertcsv();  // a FIFO would block here and /dev/zero never end
    EXPECT_EQ(boxes(), std::vector<std::string>{"エラー|エクスポートエラー: cannot open file: " + path +
                                                ": not a regular file"});
    EXPECT_EQ(rows_of_t(db_path), (Rows{texts({"1", "2"})}));
  }
}

// A NUL character would end the path early for the system, so that another
// file than the one named would be read or written.
TEST_F(CsvPageTest, APathHoldingANulCharacterIsRefused) {
  const std::string db_path = make_database();
  show_connected(db_path, "t");
  const std::string csv = write_csv("a,b\r\n3,4\r\n");
  const std::string nul = std::string("\0", 1);
  put(page().ent12, csv + nul + "x");
  page().btn_insertcsv();
  // The error text shows the NUL as the two characters "\0", followed by the rest of the path.
  EXPECT_EQ(boxes(), std::vector<std::string>{"エラー|エクスポートエラー: cannot open file: " + csv +
                                              "\\0x: Invalid argument"});
  EXPECT_EQ(rows_of_t(db_path), (Rows{texts({"1", "2"})}));

  clear_record();
  const std::string out = dir.file("out.csv");
  dialogs.paths.push_back(out + nul + ".txt");
  page().btn_expocsv();
  EXPECT_EQ(boxes(), std::vector<std::string>{"エラー|エクスポートエラー: cannot create file: " + out +
                                              "\\0.txt: Invalid argument"});
  // The export is refused before anything is written, so not even the part before the NUL exists.
  EXPECT_FALSE(platform::path_exists(out));
  EXPECT_TRUE(failures.empty());
}

// A path that UTF-8 cannot hold (a lone surrogate half from the clipboard)
// cannot be opened: the import refuses it where it would open the file,
// after the checks on the database and the table.
TEST_F(CsvPageTest, APathThatUtf8CannotHoldFailsAfterTheChecks) {
  const std::string db_path = make_database();
  // Tcl's format with %c builds a string holding the lone surrogate half, which a std::string in
  // UTF-8 cannot carry.
  const tk::Obj lone = interp->call({"format", "in%c.csv", 0xD842});
  struct Case {
    const char* db;
    const char* table;
    std::string box;
    bool ent12_emptied;
  } cases[] = {
      {"", "t", kOpenDatabase, false},
      {"x.db", "", kSelectTable, true},
      {"x.db", "t", "エラー|エクスポートエラー: the text holds a lone surrogate half, which UTF-8 cannot encode", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    clear_record();
    // The table comes from show_connected, and then ent1 is overwritten with the case's database
    // name.
    show_connected(db_path, c.table);
    put(page().ent1, c.db);
    // The text goes in through Tk directly, because put and set_entry_text take a std::string,
    // which cannot hold the lone half.
    page().ent12.call({"delete", 0, "end"});
    page().ent12.call({"insert", 0, lone});
    page().btn_insertcsv();
    EXPECT_EQ(boxes(), std::vector<std::string>{c.box});
    // "index end" counts characters: 7 for "in", the half and ".csv", which shows the text kept; 0
    // shows it emptied, which only the table refusal does.
    EXPECT_EQ(page().ent12.call_str({"index", "end"}), c.ent12_emptied ? "0" : "7");
    EXPECT_EQ(rows_of_t(db_path), (Rows{texts({"1", "2"})}));
  }
  EXPECT_TRUE(failures.empty());
}

}  // namespace
