/*
 * GUI tests for connecting a database file, choosing a table and the table preview on the start
 * page. ConnectTest queues the path the open-file dialog should answer, invokes the connect
 * button, and then checks ent1, the table list and its selection, both copies of pathfile and
 * tblname, the three table-name entries, text6, ent7, text8 and the new-record form's fields.
 * Message boxes are read through boxes() as "title|text" strings. failures holds the text of an
 * error a handler did not report in a box. PreviewTest covers how rows are printed, and
 * PartialReloadTest uses a WITHOUT ROWID table to show what each reload order leaves on screen
 * when its second query fails.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "db/connection.h"
#include "pages/new_record_form.h"
#include "pages/start/start_page.h"
#include "testing/gui_fixture.h"

namespace {

using testing_support::GuiTest;
using Names = std::vector<std::string>;

class ConnectTest : public GuiTest {
 protected:
  pages::StartPage& page() { return start_page(); }

  // Presses "接続" with `path` as the dialog's answer ("" cancels).  No
  // events are handled afterwards: tests share one X display, and another
  // program taking the PRIMARY selection would clear the list's selection.
  void connect(const std::string& path) {
    if (!path.empty()) dialogs.paths.push_back(path);
    invoke(page().btn1);
  }

  // Selects list entry `index` as a click does, raising <<ListboxSelect>>
  // (handled at once).
  void click_entry(int index) {
    // Clearing first matters because "selection set" adds to any existing selection.
    // on_select_table takes the first index of curselection, so a leftover lower index would win.
    page().lstb.call({"selection", "clear", 0, "end"});
    page().lstb.call({"selection", "set", index});
    interp->call({"event", "generate", page().lstb.path(), "<<ListboxSelect>>"});
  }

  std::string ent(const tk::Widget& e) { return page().entry_text(e); }
  std::string text6() { return page().text_contents(page().text6); }
  std::string text8() { return page().text_contents(page().text8); }
  // A page whose form was never built has a null form, and this helper reports that as no fields.
  Names form_fields() { return page().form ? page().form->entries.names() : Names{}; }

  // Every entry that shows the selected table, and both copies of tblname.
  void expect_selected(const std::string& table) {
    EXPECT_EQ(page().tblname, table);
    EXPECT_EQ(window->tblname, table);
    for (const tk::Widget& e : {page().ent3, page().ent13, page().ent14}) {
      EXPECT_EQ(ent(e), table) << e.path();
      // The state check shows each entry was locked again after being filled.
      EXPECT_EQ(e.cget("-state"), "readonly") << e.path();
    }
  }

  // `path` is connected and ent1 shows `shown`, while the list and the
  // selection still belong to the file abc_file() made.
  void expect_connected_over_abc(const std::string& path, const std::string& shown) {
    EXPECT_EQ(ent(page().ent1), shown);
    EXPECT_EQ(page().pathfile, path);
    EXPECT_EQ(window->pathfile, path);
    // btn_open_file inserts every name at index 0, which reverses the order table_names returns.
    // Tables created as a, b, c are therefore listed c, b, a.
    EXPECT_EQ(page().table_list(), (Names{"c", "b", "a"}));
    expect_selected("c");
  }

  // The three tables a, b and c, created in that order, two rows each.
  std::string abc_file(const std::string& name = "abc.db") {
    return make_db(
        name, {"CREATE TABLE a(id INTEGER PRIMARY KEY, v TEXT)", "CREATE TABLE b(id INTEGER PRIMARY KEY, w TEXT)",
               "CREATE TABLE c(id INTEGER PRIMARY KEY, x TEXT)", "INSERT INTO a(v) VALUES ('a1')",
               "INSERT INTO b(w) VALUES ('b1')", "INSERT INTO c(x) VALUES ('c1')", "INSERT INTO c(x) VALUES ('c2')"});
  }
};

// ---- connecting ----

TEST_F(ConnectTest, FileNameRuleIgnoresLetterCase) {
  struct Case {
    const char* name;
    bool accepted;
  } cases[] = {{"DATA.DB", true},    {"x.Db", true},      {"Db.SQLite3", true}, {"x.sqlite3", false},
               {"db.sqlite", false}, {"x.db.bak", false}, {"x.dbx", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.shown.clear();
    // Clearing both copies lets a refused case show that pathfile was left alone, rather than
    // still holding the previous accepted path.
    window->pathfile = page().pathfile = "";
    const std::string path = make_db(c.name, {"CREATE TABLE t(v TEXT)"});
    connect(path);
    if (c.accepted) {
      EXPECT_TRUE(boxes().empty());
      EXPECT_EQ(page().pathfile, path);
      EXPECT_EQ(window->pathfile, path);
      EXPECT_EQ(ent(page().ent1), c.name);
    } else {
      EXPECT_EQ(boxes(), Names{"エラー|.dbファイルまたは db.sqlite3 に接続して下さい。"});
      EXPECT_EQ(page().pathfile, "");
      // A refused name is first written to ent1 and then deleted, so ent1 ends empty.
      EXPECT_EQ(ent(page().ent1), "");
    }
  }
}

TEST_F(ConnectTest, ListsTablesNewestFirstAndSelectsTheTop) {
  const std::string path = abc_file();
  connect(path);
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(page().table_list(), (Names{"c", "b", "a"}));
  EXPECT_EQ(page().lstb.call_str({"curselection"}), "0");
  expect_selected("c");
  EXPECT_EQ(ent(page().ent1), "abc.db");
  EXPECT_EQ(window->pathfile, path);
  // text6 holds the column names as a Tcl list. text8 holds the rows by descending ROWID, so c2
  // comes before c1.
  EXPECT_EQ(text6(), "id x");
  EXPECT_EQ(text8(), "(2, 'c2')\n(1, 'c1')\n");
  EXPECT_EQ(form_fields(), Names{"x"});
}

TEST_F(ConnectTest, AutoincrementKeyListsSqliteSequenceOnTop) {
  // Declaring AUTOINCREMENT makes SQLite create sqlite_sequence after t. After the reversal it is
  // on top and selected, and its one row records t's last id.
  connect(make_db("seq.db",
                  {"CREATE TABLE t(id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)", "INSERT INTO t(v) VALUES ('one')"}));
  EXPECT_EQ(page().table_list(), (Names{"sqlite_sequence", "t"}));
  expect_selected("sqlite_sequence");
  EXPECT_EQ(text8(), "('t', 1)\n");
}

TEST_F(ConnectTest, CancelOrRefusedNameOnlyEmptiesTheFileName) {
  const std::string path = abc_file();
  connect(path);
  struct Case {
    std::string answer;
    std::string box;
  } cases[] = {{"", "エラー|ファイルを選んでください。"},
               {dir.file("notes.txt"), "エラー|.dbファイルまたは db.sqlite3 に接続して下さい。"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    dialogs.shown.clear();
    // Typing into ent1 first shows that a cancel or a refused name empties ent1 whatever it held.
    page().ent1.call({"insert", "end", "typed"});
    connect(c.answer);
    EXPECT_EQ(boxes(), Names{c.box});
    EXPECT_EQ(ent(page().ent1), "");
    // pathfile, the list, the selection and the preview from the earlier connect all remain.
    EXPECT_EQ(window->pathfile, path);
    EXPECT_EQ(page().table_list(), (Names{"c", "b", "a"}));
    expect_selected("c");
    EXPECT_EQ(text8(), "(2, 'c2')\n(1, 'c1')\n");
  }
}

TEST_F(ConnectTest, FileWithoutTablesIsConnectedButTheListStays) {
  connect(abc_file());
  const std::string empty = make_db("empty.db", {"PRAGMA foreign_keys = 1"});
  dialogs.shown.clear();
  // pathfile is assigned before the file is read. The table-less file therefore becomes the
  // connected one, while the list and the selection still show abc.db's tables.
  connect(empty);
  EXPECT_EQ(boxes(), Names{"エラー|このデータベースにはテーブルがありません。"});
  expect_connected_over_abc(empty, "empty.db");
}

TEST_F(ConnectTest, FileThatIsNotADatabaseStopsWithoutABox) {
  connect(abc_file());
  const std::string fake = dir.file("x.db");
  std::ofstream(fake) << "just some text, long enough to be no SQLite header at all\n";
  // Reading a file with no SQLite header raises an error that the handler's OperationalError catch
  // does not take. No box appears, the error text reaches failures, and pathfile already points at
  // the fake file.
  connect(fake);
  EXPECT_TRUE(boxes().empty());
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("not a database"), std::string::npos) << failures[0];
  expect_connected_over_abc(fake, "x.db");
}

TEST_F(ConnectTest, FileThatCannotBeOpenedIsReported) {
  const std::string path = dir.file("no-such-folder/a.db");
  // Opening a file inside a missing folder raises an operational error, which is reported in a
  // box. pathfile is already set by then, and the list stays empty.
  connect(path);
  EXPECT_EQ(boxes(), Names{"エラー|データベースの読み込み中にエラーが発生しました:\nunable to open database file"});
  EXPECT_EQ(window->pathfile, path);
  EXPECT_TRUE(page().table_list().empty());
}

TEST_F(ConnectTest, ReconnectingSelectsTheTopEntryAgain) {
  const std::string path = abc_file();
  connect(path);
  click_entry(1);
  expect_selected("b");
  // Reconnecting refills the list and selects index 0 again, whatever entry was clicked before.
  connect(path);
  EXPECT_EQ(page().table_list(), (Names{"c", "b", "a"}));
  EXPECT_EQ(page().lstb.call_str({"curselection"}), "0");
  expect_selected("c");
}

// ---- choosing a table ----

TEST_F(ConnectTest, SelectingAnEntryReloadsPreviewAndForm) {
  connect(abc_file());
  ::testing::internal::CaptureStdout();
  click_entry(2);
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The binding passes %W, so the printed text ends with the listbox's path.
  EXPECT_EQ(out, "<<ListboxSelect>> event on " + page().lstb.path() + "\n");
  expect_selected("a");
  EXPECT_EQ(text6(), "id v");
  EXPECT_EQ(text8(), "(1, 'a1')\n");
  EXPECT_EQ(form_fields(), Names{"v"});
}

TEST_F(ConnectTest, LosingTheSelectionKeepsTheTableAndReloadsIt) {
  connect(abc_file());
  click_entry(1);
  page().text8.call({"insert", "end", "typed by the user"});
  page().ent4.call({"insert", 0, "some text"});
  ::testing::internal::CaptureStdout();
  // Selecting text elsewhere takes the exported selection from the list.
  page().ent4.call({"selection", "range", 0, "end"});
  // With the listbox exporting its selection, ent4 claiming it clears the list's selection, and Tk
  // raises <<ListboxSelect>>. The update call handles it: curselection is empty, so tblname stays
  // "b", and the reload replaces the user's text in text8.
  update();
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(page().lstb.call_str({"curselection"}), "");
  EXPECT_EQ(out, "<<ListboxSelect>> event on " + page().lstb.path() + "\n");
  expect_selected("b");
  EXPECT_EQ(text8(), "(1, 'b1')\n");
}

TEST_F(ConnectTest, CallWithoutEventWritesNone) {
  connect(abc_file());
  ::testing::internal::CaptureStdout();
  // Called without an event, the method prints None. The list still has index 0 selected, so the
  // table stays c.
  page().on_select_table();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "None\n");
  expect_selected("c");
}

TEST_F(ConnectTest, ClickingTheListBeforeAnyConnectDoesNothing) {
  page().lstb.call({"insert", 0, "x"});
  // The selection binding is added only by the first connect. Before any connect the event runs
  // nothing, and tblname and form stay at their initial values.
  click_entry(0);
  EXPECT_EQ(page().tblname, "");
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(page().form, nullptr);
}

// The read-only entries are unlocked, filled and locked again in a fixed
// order, and the root window learns the name before they are locked.
TEST_F(ConnectTest, TableNameReachesTheEntriesInOrder) {
  connect(abc_file());
  pages::StartPage& p = page();
  std::vector<std::string> calls;
  interp->define("::test_trace", [&](const std::vector<tk::Obj>& args) {
    const std::vector<tk::Obj> words = interp->split(args.at(0));
    // The trace is only added to these three entries, so any path that is not ent3 or ent13 must
    // be ent14.
    std::string name = words[0].str() == p.ent3.path() ? "ent3" : words[0].str() == p.ent13.path() ? "ent13" : "ent14";
    for (std::size_t i = 1; i < words.size(); ++i) name += " " + words[i].str();
    // Each recorded call carries the root window's tblname at that moment. This shows the name is
    // published after the entries are filled but before they are locked.
    calls.push_back(name + " [" + window->tblname + "]");
    return tk::Obj();
  });
  for (const tk::Widget& e : {p.ent3, p.ent13, p.ent14})
    interp->call({"trace", "add", "execution", e.path(), "enter", "::test_trace"});
  p.lstb.call({"selection", "clear", 0, "end"});
  p.lstb.call({"selection", "set", 2});
  p.on_select_table();
  // The unlock order (ent3, ent14, ent13) differs from the fill and lock order (ent3, ent13,
  // ent14).
  const Names expected = {"ent3 configure -state normal [c]",
                          "ent14 configure -state normal [c]",
                          "ent13 configure -state normal [c]",
                          "ent3 delete 0 end [c]",
                          "ent3 insert 0 a [c]",
                          "ent13 delete 0 end [c]",
                          "ent13 insert 0 a [c]",
                          "ent14 delete 0 end [c]",
                          "ent14 insert 0 a [c]",
                          "ent3 configure -state readonly [a]",
                          "ent13 configure -state readonly [a]",
                          "ent14 configure -state readonly [a]"};
  EXPECT_EQ(calls, expected);
}

// ---- the preview ----

class PreviewTest : public ConnectTest {};

TEST_F(PreviewTest, ShowsPrintedRowsNewestFirstAndTheNamesAsATclList) {
  connect(make_db("p.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, \"first name\" TEXT, note TEXT, price REAL)",
                           "INSERT INTO t VALUES (1, 'abc', NULL, 2.5)",
                           "INSERT INTO t VALUES (2, 'it''s', 'line1' || char(10) || 'line2', 0.00001)",
                           "INSERT INTO t VALUES (3, '顧客', '', 3.0)"}));
  // The column name with a space is braced as a Tcl list element.
  EXPECT_EQ(text6(), "id {first name} note price");
  EXPECT_EQ(ent(page().ent7), "5件のデータを表示します\n\n");
  // NULL prints as None. A value containing an apostrophe is quoted with double quotes, and a line
  // feed is printed as \n. 0.00001 prints as 1e-05, and 3.0 keeps its ".0".
  EXPECT_EQ(text8(), "(3, '顧客', '', 3.0)\n(2, \"it's\", 'line1\\nline2', 1e-05)\n(1, 'abc', None, 2.5)\n");
}

TEST_F(PreviewTest, OneValueRowHasATrailingComma) {
  connect(make_db("one.db", {"CREATE TABLE one(v)", "INSERT INTO one VALUES (7)"}));
  EXPECT_EQ(text6(), "v");
  // A row with one value ends in a comma, as "(7,)".
  EXPECT_EQ(text8(), "(7,)\n");
}

TEST_F(PreviewTest, ManyRowsShowTheFiveNewest) {
  Names statements = {"CREATE TABLE n(v INTEGER)"};
  for (int i = 1; i <= 9; ++i) statements.push_back("INSERT INTO n VALUES (" + std::to_string(i * 10) + ")");
  connect(make_db("nine.db", statements));
  // Of nine rows, only the five with the highest ROWID appear, highest first.
  EXPECT_EQ(text8(), "(90,)\n(80,)\n(70,)\n(60,)\n(50,)\n");
}

TEST_F(PreviewTest, EmptyTableShowsOnlyTheNames) {
  connect(abc_file());
  // The old caption is removed because show_rows always clears ent7 and writes the caption only
  // when there are rows.
  page().ent7.call({"insert", 0, "old caption"});
  connect(make_db("e.db", {"CREATE TABLE e(id INTEGER PRIMARY KEY, name TEXT, date TEXT)"}));
  EXPECT_EQ(text6(), "id name date");
  EXPECT_EQ(ent(page().ent7), "");
  EXPECT_EQ(text8(), "");
}

// Any table name is previewed; the form refuses the non-word ones, once
// after the preview and once more at the end of the connect.
TEST_F(PreviewTest, UnusualTableNamesArePreviewed) {
  struct Case {
    std::string table;
    bool form;
  } cases[] = {{"顧客", true}, {"order", true}, {"my table", false}, {"a\"b", false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    dialogs.shown.clear();
    // Inside the double-quoted identifier, the embedded quote is doubled.
    const std::string q = "\"" + (c.table == "a\"b" ? std::string("a\"\"b") : c.table) + "\"";
    connect(make_db("names" + std::to_string(++n) + ".db", {"CREATE TABLE " + q + "(id INTEGER PRIMARY KEY, 名前 TEXT)",
                                                            "INSERT INTO " + q + " VALUES (1, '山田')"}));
    expect_selected(c.table);
    EXPECT_EQ(text6(), "id 名前");
    EXPECT_EQ(text8(), "(1, '山田')\n");
    EXPECT_TRUE(failures.empty());
    if (c.form) {
      EXPECT_TRUE(boxes().empty());
      EXPECT_EQ(form_fields(), Names{"名前"});
    } else {
      const std::string box = "エラー|不正なテーブル名です: " + c.table;
      EXPECT_EQ(boxes(), (Names{box, box}));
    }
  }
}

TEST_F(PreviewTest, WithoutRowidTableCannotBePreviewed) {
  connect(make_db("wr.db",
                  {"CREATE TABLE w(k TEXT PRIMARY KEY, v TEXT) WITHOUT ROWID", "INSERT INTO w VALUES ('a', 'b')"}));
  // A WITHOUT ROWID table has no ROWID column, so the newest-rows query fails and its error is
  // reported in a box.
  EXPECT_EQ(boxes(), Names{"エラー|データベース操作中にエラーが発生しました:\nno such column: ROWID"});
  // The form built at the end of the connect fails the same way, silently.
  EXPECT_EQ(failures.size(), 1u);
  expect_selected("w");
}

// w (WITHOUT ROWID) answers the names query but not the rows query, so the
// two reloads leave different parts behind.
class PartialReloadTest : public ConnectTest {
 protected:
  void SetUp() override {
    ConnectTest::SetUp();
    // t is created after w, so it is listed on top and previewed during setup. That leaves t's
    // names, rows and form on screen for the tests below to compare against.
    connect(
        make_db("mix.db", {"CREATE TABLE w(k TEXT PRIMARY KEY, v TEXT) WITHOUT ROWID",
                           "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT)", "INSERT INTO t(name) VALUES ('x')"}));
    ASSERT_EQ(page().table_list(), (Names{"t", "w"}));
    dialogs.shown.clear();
  }
  const std::string error_box = "エラー|データベース操作中にエラーが発生しました:\nno such column: ROWID";
};

TEST_F(PartialReloadTest, ColumnListStopsBeforeChangingAnything) {
  page().tblname = "w";
  // column_list runs the rows query first. That query fails at once for w, so text6, ent7, text8
  // and the form keep t's content while tblname is w.
  page().column_list();
  EXPECT_EQ(boxes(), Names{error_box});
  EXPECT_EQ(text6(), "id name");
  EXPECT_EQ(ent(page().ent7), "5件のデータを表示します\n\n");
  EXPECT_EQ(text8(), "(1, 'x')\n");
  EXPECT_EQ(form_fields(), Names{"name"});
}

TEST_F(PartialReloadTest, SelectingShowsTheNewNamesOverTheOldRows) {
  // Selection runs the names query first. text6 gets w's "k v", then the rows query fails, leaving
  // t's rows and form.
  click_entry(1);
  EXPECT_EQ(boxes(), Names{error_box});
  expect_selected("w");
  EXPECT_EQ(text6(), "k v");
  EXPECT_EQ(text8(), "(1, 'x')\n");
  EXPECT_EQ(form_fields(), Names{"name"});
}

TEST_F(PartialReloadTest, DroppedTableChangesOnlyTheSelectedName) {
  {
    db::Connection c(page().pathfile);
    c.execute("DROP TABLE w");
  }
  // With w dropped, the names query fails first. Only tblname and the three name entries change,
  // and the reload changes nothing else.
  click_entry(1);
  EXPECT_EQ(boxes(), Names{"エラー|データベース操作中にエラーが発生しました:\nno such table: w"});
  expect_selected("w");
  EXPECT_EQ(text6(), "id name");
  EXPECT_EQ(text8(), "(1, 'x')\n");
  EXPECT_EQ(form_fields(), Names{"name"});

  dialogs.shown.clear();
  page().column_list();
  EXPECT_EQ(boxes(), Names{"エラー|データベース操作中にエラーが発生しました:\nno such table: w"});
  EXPECT_EQ(text6(), "id name");
}

TEST_F(ConnectTest, AHugeValueIsPreviewedByItsStartWithAMarker) {
  // 3 bytes a character, so that the cut must find a character boundary.
  std::string huge;
  // Each character is 3 bytes, so the value is 1,200,000 bytes, and the printed row "(2, '…')" is
  // 1,200,007 bytes.
  for (int i = 0; i < 400000; ++i) huge += "あ";
  const std::string path = make_db("huge.db", {"CREATE TABLE t(n, v)", "INSERT INTO t VALUES (1, 'small')"});
  {
    db::Connection c(path);
    c.execute("INSERT INTO t VALUES (2, ?)", {huge});
    c.commit();
  }
  connect(path);
  const std::string shown = text8();
  const std::string second = "\n(1, 'small')\n";
  ASSERT_GT(shown.size(), second.size());
  // The text before the last row's line is the shortened first row.
  const std::string first = shown.substr(0, shown.size() - second.size());
  EXPECT_EQ(shown.substr(first.size()), second);
  const std::string full = "(2, '" + huge + "')";
  const std::string marker = " …（省略: 残り ";
  const std::size_t at = first.find(marker);
  ASSERT_NE(at, std::string::npos) << first.substr(0, 40);
  EXPECT_LE(at, 2000u);
  // The cut lands at or below the 2000-byte limit, backed off only to a character boundary.
  EXPECT_GT(at, 1900u);
  EXPECT_EQ(full.compare(0, at, first, 0, at), 0);
  // The marker reports the bytes left out. With a cut at byte `at`, that is 1,200,007 minus `at`.
  EXPECT_EQ(first.substr(at), marker + std::to_string(full.size() - at) + " バイト）");
  // The stored value is untouched.
  EXPECT_EQ(db::Connection(path).execute("SELECT v FROM t WHERE n = 2").fetchall(), (std::vector<db::Row>{{huge}}));
}

}  // namespace
