/*
 * Tests how the start page drops, empties and creates tables, working on a real SQLite file and
 * recording message boxes instead of showing them. Each test starts from the fixture's state:
 * work.db holds tables a, b and c with two rows each, and the page looks as if it had connected to
 * that file and selected c. The tests press the page's buttons directly, queue answers for its
 * confirmation boxes, and then check several things together: the box texts, the file's schema,
 * the listbox and the copies of the selection kept by the page and the root window.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db/connection.h"
#include "pages/start/start_page.h"
#include "testing/gui_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GuiTest;
using Names = std::vector<std::string>;

// Gives every test a fresh database in the fixture's folder, plus helpers that read the file back
// through their own connection, independent of the page.
class TableOpsTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    path = dir.file("work.db");
    db::Connection c(path);
    // AUTOINCREMENT makes SQLite add sqlite_sequence right after a, so the schema order every test
    // expects is a, sqlite_sequence, b, c.
    c.execute("CREATE TABLE a(id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)");
    c.execute("CREATE TABLE b(id INTEGER PRIMARY KEY, v TEXT)");
    c.execute("CREATE TABLE c(id INTEGER PRIMARY KEY, v TEXT)");
    for (const char* t : {"a", "b", "c"}) {
      c.execute(std::string("INSERT INTO ") + t + "(v) VALUES ('one')");
      c.execute(std::string("INSERT INTO ") + t + "(v) VALUES ('two')");
    }
    // Committed before connect() so the page and the helpers' later connections see the tables and
    // rows.
    c.commit();
    connect(path, "c");
  }

  pages::StartPage& page() { return start_page(); }

  // Leaves the page as connecting to `file` and selecting `table` does:
  // the selection copies, the entries that show it, the list in reverse
  // schema order with the table selected, and a preview on screen.
  void connect(const std::string& file, const std::string& table) {
    pages::StartPage& p = page();
    // The selection is kept both on the root window and on the page, and the tests rely on both
    // copies being set.
    window->pathfile = p.pathfile = file;
    window->tblname = p.tblname = table;
    p.set_entry_text(p.ent1, fs::path(file).filename().string());
    // These entries are read-only to the user, so each is made writable only long enough to set
    // its text.
    for (const tk::Widget& e : {p.ent3, p.ent13, p.ent14}) {
      e.configure({"-state", "normal"});
      p.set_entry_text(e, table);
      e.configure({"-state", "readonly"});
    }
    p.lstb.call({"delete", 0, "end"});
    // Reverse schema order, so a reload that lists the schema order, or the newest table first,
    // can be told apart from this state.
    for (const char* name : {"c", "b", "sqlite_sequence", "a"}) p.lstb.call({"insert", "end", name});
    p.lstb.call({"selection", "set", 0});
    p.text6.call({"insert", "1.0", "id v"});
    p.text8.call({"insert", "1.0", "(1, 'one')"});
    p.set_entry_text(p.ent7, "caption");
  }

  // The table names of the file, in the schema's order.
  Names schema(const std::string& file) {
    db::Connection c(file);
    Names out;
    // std::get throws if a name is not stored as text; every table name here is.
    for (const db::Row& r : c.execute("SELECT name FROM sqlite_master WHERE type='table'").fetchall()) {
      out.push_back(std::get<std::string>(r[0]));
    }
    return out;
  }

  std::int64_t rows(const std::string& table) {
    db::Connection c(path);
    // The name is put in double quotes without escaping, which is enough for the plain names this
    // helper is given.
    return std::get<std::int64_t>(c.execute("SELECT count(*) FROM \"" + table + "\"").fetchall().at(0).at(0));
  }

  // Tk returns the selected indices as a string, so "0" means the first row is selected and ""
  // means nothing is.
  std::string selection() { return page().lstb.call_str({"curselection"}); }

  std::string path;
};

// ---- dropping ----

TEST_F(TableOpsTest, DropRefusesWithoutFileOrTableInThatOrder) {
  pages::StartPage& p = page();
  struct Case {
    std::string pathfile, table, box;
  } cases[] = {
      {"", "", "エラー|.dbファイルに接続して下さい。"},
      {"", "c", "エラー|.dbファイルに接続して下さい。"},
      {"set", "", "エラー|テーブルが選択されていません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box + " " + c.table);
    dialogs.shown.clear();
    // "set" stands for the fixture's file; the last two cases differ only in this, which shows the
    // missing-file check runs before the table check.
    window->pathfile = c.pathfile == "set" ? path : "";
    p.ent3.configure({"-state", "normal"});
    p.set_entry_text(p.ent3, c.table);
    p.ent3.configure({"-state", "readonly"});
    p.btn_tbldel();
    EXPECT_EQ(boxes(), Names{c.box});
  }
  // No refused drop touched the file.
  EXPECT_EQ(schema(path), (Names{"a", "sqlite_sequence", "b", "c"}));
}

TEST_F(TableOpsTest, DropAnsweredNoChangesNothing) {
  pages::StartPage& p = page();
  // No answer is queued, and the test expects the confirmation to count as no.
  p.btn_tbldel();
  EXPECT_EQ(boxes(), Names{"確認|id=c を削除してもよろしいですか？"});
  EXPECT_EQ(schema(path), (Names{"a", "sqlite_sequence", "b", "c"}));
  // Neither the listbox nor its selection is reloaded after a declined drop.
  EXPECT_EQ(p.table_list(), (Names{"c", "b", "sqlite_sequence", "a"}));
  EXPECT_EQ(selection(), "0");
}

TEST_F(TableOpsTest, DropReloadsTheListAndBlanksThePreviewButKeepsTheSelection) {
  pages::StartPage& p = page();
  dialogs.answers = {true};
  p.btn_tbldel();
  EXPECT_EQ(boxes(), (Names{"確認|id=c を削除してもよろしいですか？", "成功|テーブル「c」を削除しました。"}));
  EXPECT_EQ(schema(path), (Names{"a", "sqlite_sequence", "b"}));
  // The reload lists the schema order, the reverse of what connect() left.
  EXPECT_EQ(p.table_list(), (Names{"a", "sqlite_sequence", "b"}));
  EXPECT_EQ(selection(), "");
  EXPECT_EQ(p.text_contents(p.text6), "");
  EXPECT_EQ(p.text_contents(p.text8), "");
  // The caption entry and every copy of the selection keep their values even though the previews
  // are blanked.
  EXPECT_EQ(p.entry_text(p.ent7), "caption");
  EXPECT_EQ(p.entry_text(p.ent3), "c");
  EXPECT_EQ(p.entry_text(p.ent13), "c");
  EXPECT_EQ(window->tblname, "c");
  // The page's dbfile was set from the connected path during the drop.
  EXPECT_EQ(p.dbfile, path);

  // The dropped table is still selected: dropping it again succeeds again,
  // and emptying it finds no such table.
  dialogs.shown.clear();
  dialogs.answers = {true};
  p.btn_tbldel();
  EXPECT_EQ(boxes(), (Names{"確認|id=c を削除してもよろしいですか？", "成功|テーブル「c」を削除しました。"}));
  EXPECT_EQ(p.table_list(), (Names{"a", "sqlite_sequence", "b"}));
  dialogs.shown.clear();
  p.btn_tbldtclear();
  EXPECT_EQ(boxes(), Names{"エラー|指定されたテーブルは存在しません。"});
}

TEST_F(TableOpsTest, DropQuotesTheTableName) {
  pages::StartPage& p = page();
  {
    db::Connection c(path);
    // The doubled quotes escape the name, so the table is really called my "t".
    c.execute("CREATE TABLE \"my \"\"t\"\"\"(x)");
  }
  connect(path, "my \"t\"");
  dialogs.answers = {true};
  p.btn_tbldel();
  EXPECT_EQ(boxes().back(), "成功|テーブル「my \"t\"」を削除しました。");
  // Only the quoted table is gone, so the drop escaped the embedded quotes instead of reaching c.
  EXPECT_EQ(schema(path), (Names{"a", "sqlite_sequence", "b", "c"}));
}

TEST_F(TableOpsTest, DropReportsADatabaseError) {
  pages::StartPage& p = page();
  const std::string junk = dir.file("junk.db");
  // Four kilobytes of 'x' are no valid SQLite header, so the first statement on the file fails.
  std::ofstream(junk) << std::string(4096, 'x');
  connect(junk, "c");
  dialogs.answers = {true};
  p.btn_tbldel();
  // The SQLite message comes after the prefix and a newline; no failure is recorded beyond that
  // box.
  EXPECT_EQ(boxes().back(), "エラー|削除中にエラーが発生しました: \nfile is not a database");
  EXPECT_TRUE(failures.empty());
}

// ---- emptying ----

TEST_F(TableOpsTest, EmptyingRefusesWithoutTableOrForANameNotInTheFile) {
  pages::StartPage& p = page();
  // Emptying reads the root window's copy of the name, not the entries.
  window->tblname = "";
  p.btn_tbldtclear();
  EXPECT_EQ(boxes(), Names{"エラー|正しいテーブル名をコピペしてください。"});
  // After the refusal the input focus goes to the table entry for a new paste.
  EXPECT_EQ(interp->call_str({"focus", "-lastfor", p.ent3.path()}), p.ent3.path());
  // The lookup is exact: a case change or a trailing space does not match c.
  for (const std::string name : {"C", "zzz", "c "}) {
    SCOPED_TRACE(name);
    dialogs.shown.clear();
    window->tblname = name;
    p.btn_tbldtclear();
    EXPECT_EQ(boxes(), Names{"エラー|指定されたテーブルは存在しません。"});
  }
  EXPECT_EQ(rows("c"), 2);
}

TEST_F(TableOpsTest, EmptyingAnsweredNoKeepsTheRows) {
  pages::StartPage& p = page();
  p.btn_tbldtclear();
  // Unlike dropping, the confirmation text quotes the name in single quotes.
  EXPECT_EQ(boxes(), Names{"確認|テーブル 'c' の全てのデータを削除しますか？"});
  EXPECT_EQ(rows("c"), 2);
  EXPECT_EQ(p.table_list(), (Names{"c", "b", "sqlite_sequence", "a"}));
}

TEST_F(TableOpsTest, EmptyingDeletesTheRowsSilentlyAndReloadsTheList) {
  pages::StartPage& p = page();
  window->tblname = "b";  // the page's copy is taken from the root window
  p.set_entry_text(p.createtbl, "typed");
  dialogs.answers = {true};
  p.btn_tbldtclear();
  EXPECT_EQ(boxes(), Names{"確認|テーブル 'b' の全てのデータを削除しますか？"});
  EXPECT_EQ(p.tblname, "b");
  EXPECT_EQ(rows("b"), 0);
  EXPECT_EQ(rows("c"), 2);
  // Emptying reloads the list in schema order and clears the selection and the statement entry,
  // but leaves the row preview as it was.
  EXPECT_EQ(p.table_list(), (Names{"a", "sqlite_sequence", "b", "c"}));
  EXPECT_EQ(selection(), "");
  EXPECT_EQ(p.entry_text(p.createtbl), "");
  EXPECT_EQ(p.text_contents(p.text8), "(1, 'one')");
}

// ---- creating ----

// A statement with `n` columns, the id key among them.
std::string statement_with_columns(int n) {
  std::string sql = "CREATE TABLE wide(id integer primary key";
  // For example, n = 3 gives id, c1 and c2, so 21 is one column over the limit.
  for (int i = 1; i < n; ++i) sql += ", c" + std::to_string(i) + " varchar(20)";
  return sql + ")";
}

TEST_F(TableOpsTest, CreateRefusalsInTheirOrderKeepTheStatement) {
  pages::StartPage& p = page();
  struct Case {
    std::string ent1, statement, box;
    tk::MessageKind kind;
  } cases[] = {
      {"", "", "警告|.dbファイルを選んでください。", tk::MessageKind::warning},
      {"", "CREATE TABLE u(id integer primary key)", "警告|.dbファイルを選んでください。", tk::MessageKind::warning},
      {"work.db", "", "エラー|何か入力してください。", tk::MessageKind::error},
      {"work.db", statement_with_columns(21), "エラー|カラム数は20個までです。", tk::MessageKind::error},
      {"work.db", "CREATE TABLE u(" + std::string(20, 'x') + ", a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t)",
       "エラー|カラム数は20個までです。", tk::MessageKind::error},
      {"work.db", "CREATE TABLE u(id  integer primary key)", "エラー|id INTEGER PRIMARY KEY が含まれていません。",
       tk::MessageKind::error},
      {"work.db", "CREATE TABLE u(id int primary key)", "エラー|id INTEGER PRIMARY KEY が含まれていません。",
       tk::MessageKind::error},
  };
  // The cases go from the first check to the last: the file-name entry, an empty statement, more
  // than 20 columns (the second such case lists 21 names, with no types), then the exact key
  // phrase, which a double space or int instead of integer breaks.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    dialogs.shown.clear();
    p.set_entry_text(p.ent1, c.ent1);
    p.set_entry_text(p.createtbl, c.statement);
    p.btn_createtbl();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(boxes(), Names{c.box});
    EXPECT_EQ(dialogs.shown[0].kind, c.kind);
    // A refusal leaves the statement in its entry for editing and copies the file-name entry into
    // dbname.
    EXPECT_EQ(p.entry_text(p.createtbl), c.statement);
    EXPECT_EQ(p.dbname, c.ent1);
    EXPECT_EQ(p.table_list(), (Names{"c", "b", "sqlite_sequence", "a"}));
  }
  EXPECT_EQ(schema(path), (Names{"a", "sqlite_sequence", "b", "c"}));
}

TEST_F(TableOpsTest, CreateRunsTheStatementAndListsTheTablesNewestFirst) {
  pages::StartPage& p = page();
  struct Case {
    std::string statement;
    std::string table;
  } cases[] = {
      {statement_with_columns(20), "wide"},
      {"CREATE TABLE up(ID INTEGER PRIMARY KEY, name TEXT)", "up"},
      // Double quotes are taken out before the statement runs.
      {"CREATE TABLE \"quoted\"(userid integer primary key autoincrement, \"note\" TEXT)", "quoted"},
  };
  // Each case adds one table, so the expected schema grows across the cases.
  Names expected_schema = schema(path);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    dialogs.shown.clear();
    p.set_entry_text(p.createtbl, c.statement);
    p.btn_createtbl();
    EXPECT_EQ(boxes(), Names{"成功|テーブルを作成しました。"});
    expected_schema.push_back(c.table);
    EXPECT_EQ(schema(path), expected_schema);
    // After a create the list shows the newest table first, which is the schema in reverse.
    EXPECT_EQ(p.table_list(), Names(expected_schema.rbegin(), expected_schema.rend()));
    EXPECT_EQ(selection(), "");
    EXPECT_EQ(p.entry_text(p.createtbl), "");
  }
  db::Connection check(path);
  EXPECT_EQ(check.execute("SELECT * FROM wide").column_names().size(), 20u);
  // Creating does not change the selected table.
  EXPECT_EQ(window->tblname, "c");
  EXPECT_EQ(p.entry_text(p.ent3), "c");
}

TEST_F(TableOpsTest, CreateFailuresEmptyTheStatementAndReloadTheList) {
  pages::StartPage& p = page();
  struct Case {
    std::string statement;
    std::string box_prefix;  // "" for no box
  } cases[] = {
      {"CREATE TABLE c(id integer primary key)", "エラー|同じテーブル名がすでに存在します。"},
      {"CREATE TABLE \"my table\"(id integer primary key)", "データベースエラー|SQLiteエラー: \n"},
      {"CREATE TABLE x(id integer primary key); CREATE TABLE y(id integer primary key)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    dialogs.shown.clear();
    // Emptied first so that the checks below show the list was reloaded even after a failure.
    p.lstb.call({"delete", 0, "end"});
    p.set_entry_text(p.createtbl, c.statement);
    p.btn_createtbl();
    if (c.box_prefix.empty()) {
      EXPECT_TRUE(boxes().empty());
    } else {
      ASSERT_EQ(boxes().size(), 1u);
      EXPECT_EQ(boxes()[0].substr(0, c.box_prefix.size()), c.box_prefix);
    }
    EXPECT_EQ(schema(path), (Names{"a", "sqlite_sequence", "b", "c"}));
    // Reloaded in reverse schema order; none of the three statements left a table behind, and the
    // last one shows no box.
    EXPECT_EQ(p.table_list(), (Names{"c", "b", "sqlite_sequence", "a"}));
    EXPECT_EQ(p.entry_text(p.createtbl), "");
  }
  EXPECT_TRUE(failures.empty());
}

TEST_F(TableOpsTest, CreateRunsAnyStatementThatNamesTheKeyWords) {
  pages::StartPage& p = page();
  // The key phrase only has to appear as text, even in a comment, so this insert runs and gets the
  // create's success box.
  p.set_entry_text(p.createtbl, "INSERT INTO a(v) VALUES ('three') -- id integer primary key");
  p.btn_createtbl();
  EXPECT_EQ(boxes(), Names{"成功|テーブルを作成しました。"});
  EXPECT_EQ(rows("a"), 3);
}

TEST_F(TableOpsTest, CreateOnAFileThatIsNotADatabaseReportsOnlyTheReload) {
  pages::StartPage& p = page();
  const std::string junk = dir.file("junk.db");
  std::ofstream(junk) << std::string(4096, 'x');
  connect(junk, "c");
  p.set_entry_text(p.createtbl, "CREATE TABLE u(id integer primary key)");
  p.btn_createtbl();
  // Only the reload's error is shown, and the list is left empty.
  EXPECT_EQ(boxes(), Names{"データベースエラー|SQLiteエラー: \nfile is not a database"});
  EXPECT_TRUE(p.table_list().empty());
  EXPECT_EQ(p.entry_text(p.createtbl), "");
}

TEST_F(TableOpsTest, CreateBeforeAnyConnectDoesNothingVisible) {
  pages::StartPage& p = page();
  // The file-name entry still shows work.db, so the refusal checks pass; with no path set, nothing
  // runs and the statement stays.
  window->pathfile = p.pathfile = "";
  p.set_entry_text(p.createtbl, "CREATE TABLE u(id integer primary key)");
  p.btn_createtbl();
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(p.entry_text(p.createtbl), "CREATE TABLE u(id integer primary key)");
  EXPECT_EQ(p.table_list(), (Names{"c", "b", "sqlite_sequence", "a"}));
  EXPECT_EQ(schema(path), (Names{"a", "sqlite_sequence", "b", "c"}));
}

}  // namespace
