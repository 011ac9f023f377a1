// The column page's rebuild, column load, auto-increment list and column
// details, on real files.
#include <fstream>
#include <map>

#include "pages/columns/page_one_fixture.h"

namespace {

using page_one_testing::Names;
using page_one_testing::PageOneTest;

// Tests the column page against real SQLite files made for each test. They cover the layout and
// starting state after a table is opened, what a second navigation leaves, quoted names, a dropped
// table and a file that is no database, the list of tables with an auto-increment counter, and the
// details a selected column shows. Each test builds a file with make_db, opens a table on the
// page, and reads the results back through the fixture: boxes() gives the dialogs shown as
// title|text, and failures gives errors raised outside the page's dialogs.
TEST_F(PageOneTest, LoadsTheColumnsOfAnEmptyTableWithEveryFieldEmptyAndLocked) {
  open(make_db("a.db", {"CREATE TABLE t(id INTEGER, name TEXT, \"date\")"}), "t");
  pages::PageOne& p = page();
  EXPECT_EQ(front_page(), "PageOne");
  EXPECT_EQ(items(p.lstc), (Names{"id", "name", "date"}));
  EXPECT_EQ(p.lstc.call_str({"curselection"}), "");
  EXPECT_EQ(items(p.lstauto), Names{});
  for (const tk::Widget* e : {&p.entc, &p.entp, &p.entaft, &p.entid, &p.entcolum}) EXPECT_EQ(text(*e), "");
  // entc and entid are disabled and entp is readonly, so only the page's code fills them, while
  // entaft and entcolum stay normal for typing.
  EXPECT_EQ(p.entc.cget("-state"), "disabled");
  EXPECT_EQ(p.entid.cget("-state"), "disabled");
  EXPECT_EQ(p.entp.cget("-state"), "readonly");
  EXPECT_EQ(p.entaft.cget("-state"), "normal");
  EXPECT_EQ(p.entcolum.cget("-state"), "normal");
  EXPECT_EQ(boxes(), Names{});
  EXPECT_TRUE(failures.empty());
}

TEST_F(PageOneTest, BodyFollowsTheLayoutAndTheListIsBound) {
  isolate_selection = false;
  open(make_db("a.db", {"CREATE TABLE t(x)"}), "t");
  pages::PageOne& p = page();
  // The top panel, then the body filling the rest.
  const std::vector<tk::Widget> kids = p.frame().children();
  // The page frame must hold exactly the top panel at index 0 and the body at index 1, and the
  // body's pack options must expand it to fill both ways; the streamed text shows the real options
  // on failure.
  ASSERT_EQ(kids.size(), 2u);
  const std::string packing = interp->call_str({"pack", "info", kids[1].path()});
  EXPECT_NE(packing.find("-expand 1 -fill both"), std::string::npos) << packing;
  EXPECT_EQ(p.left_frame.cget("-text"), "カラム操作");
  EXPECT_EQ(p.right_frame.cget("-text"), "カラム操作");
  EXPECT_EQ(p.left_frame.cget("-bg"), "lightcyan");
  EXPECT_EQ(p.right_frame.cget("-bg"), "lightyellow");
  EXPECT_EQ(p.lstc.cget("-height"), "27");
  // An exportselection of 1 ties the listbox selection to the display's selection, which is what
  // lets text selected in an entry clear it in LosingTheSelectionChangesNothing.
  EXPECT_EQ(p.lstc.cget("-exportselection"), "1");
  EXPECT_EQ(p.lstc.cget("-selectmode"), "browse");
  EXPECT_EQ(p.lstauto.cget("-width"), "60");
  EXPECT_EQ(p.lblauto.cget("-text"), "integer primary key autoincrement\nが設定されているテーブル一覧");

  // Every text of the right pane by grid row and column; [n] is an entry
  // n characters wide, "" the listbox.
  std::map<std::pair<int, int>, std::string> cells;
  // Each gridded widget is keyed by its row and column, so the ordered map yields them row by row,
  // left to right, whatever order grid slaves returns; two widgets in one cell would collapse into
  // one entry.
  for (const tk::Obj& slave : interp->split(interp->call({"grid", "slaves", p.right_frame.path()}))) {
    const tk::Widget w(interp.get(), slave.str());
    std::map<std::string, std::string> info;
    for (const auto& [key, value] : w.grid_info()) info[key] = value;
    const std::string cls = interp->call_str({"winfo", "class", w.path()});
    cells[{std::stoi(info["-row"]), std::stoi(info["-column"])}] =
        cls == "Entry" ? "[" + w.cget("-width") + "]" : cls == "Listbox" ? "" : w.cget("-text");
  }
  Names texts;
  for (const auto& cell : cells) texts.push_back(cell.second);
  // The fourteen cells read the pane in grid order, so moving a widget changes this list even when
  // its text stays the same.
  EXPECT_EQ(texts, (Names{"カラム名", "[10]", "[55]", "変更カラム名", "[42]", "変更実行",
                          "idの制約設定(カラム名「id」に限ります！)・integer primary key autoincrement にします。",
                          "[42]", "設定実行", "integer primary key autoincrement\nが設定されているテーブル一覧",
                          "", "追加カラム名小文字英字＆_", "[55]", "実行"}));
  EXPECT_NE(interp->call_str({"bind", p.lstc.path(), "<Double-1>"}), "");
  EXPECT_NE(interp->call_str({"bind", p.lstc.path(), "<<ListboxSelect>>"}), "");
}

TEST_F(PageOneTest, NavigatingTwiceLeavesOneBuildWithEachNameOnce) {
  open(make_db("a.db", {"CREATE TABLE t(a, b)"}), "t");
  // The first body's path is kept so that, after the second navigate, the test can check that it
  // was destroyed and not left beside the new body.
  const std::string first_body = page().frame().children().at(1).path();
  navigate();
  EXPECT_EQ(front_page(), "PageOne");
  EXPECT_EQ(page().frame().children().size(), 2u);
  EXPECT_FALSE(tk::Widget(interp.get(), first_body).exists());
  EXPECT_EQ(items(page().lstc), (Names{"a", "b"}));
}

TEST_F(PageOneTest, TableNamesWithQuotesAndSpacesLoad) {
  // SQL doubles the inner quotes, but open gets the raw name my "t", so the load only works if the
  // page quotes the name itself.
  open(make_db("a.db", {"CREATE TABLE \"my \"\"t\"\"\"(\"a b\", c)"}), "my \"t\"");
  EXPECT_EQ(items(page().lstc), (Names{"a b", "c"}));
  EXPECT_EQ(boxes(), Names{});
}

TEST_F(PageOneTest, AMissingTableShowsTheLoadErrorAndLeavesTheListUnbound) {
  open(make_db("a.db", {"CREATE TABLE t(a)", "CREATE TABLE u(b)"}), "t");
  {
    // t is dropped on a separate connection after the page was built, and the block closes that
    // connection before navigate reloads.
    db::Connection c(path);
    c.execute("DROP TABLE t");
  }
  navigate();
  EXPECT_EQ(boxes(), Names{"エラー|データベースの読み込み中にエラーが発生しました:\nno such table: t"});
  EXPECT_EQ(front_page(), "PageOne");
  EXPECT_EQ(items(page().lstc), Names{});
  // After the failed load no handlers are bound, so click(0) on the empty list leaves entc empty.
  EXPECT_EQ(interp->call_str({"bind", page().lstc.path(), "<Double-1>"}), "");
  EXPECT_EQ(interp->call_str({"bind", page().lstc.path(), "<<ListboxSelect>>"}), "");
  click(0);
  EXPECT_EQ(text(page().entc), "");
}

TEST_F(PageOneTest, AFileThatIsNoDatabaseIsNotRaised) {
  open(make_db("a.db", {"CREATE TABLE t(a)"}), "t");
  invoke(page().frame().children().at(0).children().at(1));  // db設定
  // The temporary ofstream truncates the file and writes 4096 bytes of 'x', so SQLite no longer
  // accepts it as a database; no dialog follows, and the error shows up once in failures.
  std::ofstream(path, std::ios::trunc) << std::string(4096, 'x');
  navigate();
  EXPECT_EQ(front_page(), "StartPage");
  EXPECT_EQ(boxes(), Names{});
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("file is not a database"), std::string::npos);
}

// ---- the auto-increment list ----

TEST_F(PageOneTest, AutoincrementListNamesTablesWithACounterOnly) {
  // Only used and lower get rows, so only they get a sqlite_sequence entry; fresh has
  // AUTOINCREMENT but no counter yet. lower checks a lowercase type and a quoted column name.
  const std::string file =
      make_db("a.db", {"CREATE TABLE fresh(id INTEGER PRIMARY KEY AUTOINCREMENT, v)",
                       "CREATE TABLE used(id INTEGER PRIMARY KEY AUTOINCREMENT, v)",
                       "CREATE TABLE lower(\"key\" integer PRIMARY KEY AUTOINCREMENT, v)",
                       "CREATE TABLE plain(id INTEGER PRIMARY KEY, v)", "INSERT INTO used(v) VALUES (1)",
                       "INSERT INTO lower(v) VALUES (1)", "INSERT INTO plain(v) VALUES (1)"});
  open(file, "plain");
  EXPECT_EQ(items(page().lstauto), (Names{"テーブル: used → AUTOINCREMENT カラム: id",
                                          "テーブル: lower → AUTOINCREMENT カラム: key"}));
  EXPECT_EQ(pages::get_autoincrement_columns(file),
            (std::vector<pages::AutoincrementPair>{{"used", "id"}, {"lower", "key"}}));

  // The first row gives the fresh table its counter.
  {
    db::Connection c(file);
    c.execute("INSERT INTO fresh(v) VALUES (1)");
    // The commit lets the page's next connection see the row, so after navigate fresh joins the
    // list at the end.
    c.commit();
  }
  navigate();
  EXPECT_EQ(items(page().lstauto).size(), 3u);
  EXPECT_EQ(items(page().lstauto).back(), "テーブル: fresh → AUTOINCREMENT カラム: id");
}

TEST_F(PageOneTest, AutoincrementListIsEmptyWithoutSqliteSequence) {
  const std::string file = make_db("a.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, v)"});
  // With no AUTOINCREMENT table the file has no sqlite_sequence table at all, and the lookup
  // returns empty rather than failing.
  EXPECT_TRUE(pages::get_autoincrement_columns(file).empty());
  open(file, "t");
  EXPECT_EQ(items(page().lstauto), Names{});
  EXPECT_EQ(items(page().lstc), (Names{"id", "v"}));
}

// ---- column details ----

TEST_F(PageOneTest, SelectingAColumnShowsItsDetails) {
  open(make_db("a.db", {"CREATE TABLE t(typed VARCHAR(20), untyped, nn TEXT NOT NULL DEFAULT 0, "
                        "dflt INTEGER DEFAULT 'x y', k1 INTEGER, k2 TEXT, PRIMARY KEY (k1, k2))"}),
       "t");
  // details spells the flags as True or False and a missing default as None. A default is shown as
  // its SQL text with its quotes, a missing type as nothing after 型:, and PK is True for each
  // column of a composite key.
  struct Case {
    std::string column, details;
  } cases[] = {
      {"typed", "型: VARCHAR(20), NOT NULL: False, デフォルト: None, PK: False"},
      {"untyped", "型: , NOT NULL: False, デフォルト: None, PK: False"},
      {"nn", "型: TEXT, NOT NULL: True, デフォルト: 0, PK: False"},
      {"dflt", "型: INTEGER, NOT NULL: False, デフォルト: 'x y', PK: False"},
      {"k1", "型: INTEGER, NOT NULL: False, デフォルト: None, PK: True"},
      {"k2", "型: TEXT, NOT NULL: False, デフォルト: None, PK: True"},
  };
  pages::PageOne& p = page();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    pick(c.column);
    EXPECT_EQ(text(p.entc), c.column);
    EXPECT_EQ(text(p.entid), c.column);
    EXPECT_EQ(text(p.entp), c.details);
    EXPECT_EQ(p.entc.cget("-state"), "disabled");
    EXPECT_EQ(p.entid.cget("-state"), "disabled");
    EXPECT_EQ(p.entp.cget("-state"), "readonly");
  }
  EXPECT_EQ(boxes(), Names{});
}

TEST_F(PageOneTest, LosingTheSelectionChangesNothing) {
  isolate_selection = false;
  open(make_db("a.db", {"CREATE TABLE t(a TEXT, b)"}), "t");
  pages::PageOne& p = page();
  pick("a");
  // Selecting text in another entry takes the selection from the list.
  p.entaft.call({"insert", 0, "new"});
  // Because lstc exports its selection, selecting entaft's text clears the listbox selection, and
  // update runs the resulting events before the checks.
  p.entaft.call({"selection", "range", 0, "end"});
  update();
  EXPECT_EQ(p.lstc.call_str({"curselection"}), "");
  // The handler gets an empty selection and leaves the entries holding a's details.
  EXPECT_TRUE(p.selection.empty());
  EXPECT_EQ(text(p.entc), "a");
  EXPECT_EQ(text(p.entp), "型: TEXT, NOT NULL: False, デフォルト: None, PK: False");
}

TEST_F(PageOneTest, AColumnGoneFromTheTableIsReportedAndKeepsTheOldDetails) {
  open(make_db("a.db", {"CREATE TABLE t(a TEXT, b)"}), "t");
  pages::PageOne& p = page();
  pick("a");
  {
    db::Connection c(path);
    // b is renamed on another connection, so the list still shows the stale name b.
    c.execute("ALTER TABLE t RENAME COLUMN b TO c");
  }
  pick("b");
  EXPECT_EQ(boxes(), Names{"エラー|カラム情報の取得に失敗しました:\nカラム「b」が見つかりません。"});
  // entc and entid already hold b when the lookup fails, while entp keeps a's details.
  EXPECT_EQ(text(p.entc), "b");
  EXPECT_EQ(text(p.entid), "b");
  EXPECT_EQ(text(p.entp), "型: TEXT, NOT NULL: False, デフォルト: None, PK: False");
}

}  // namespace
