// Deleting a column and making id the auto-increment key, on real files:
// what the table holds afterwards, what a failure leaves, and the refresh
// of the other pages.
#include <algorithm>
#include <stdexcept>

#include "db/transaction.h"
#include "pages/columns/page_one_fixture.h"

namespace {

using page_one_testing::Names;
using page_one_testing::PageOneTest;

// Tests deleting a column and turning id into INTEGER PRIMARY KEY AUTOINCREMENT on real files.
// They check the schema and rows each rebuild leaves, the dialogs asked and shown, the refresh of
// the database page's preview and of the record browser, and that a failed rebuild leaves the file
// and the pages as they were. The helpers double_click a column by name to start a deletion,
// convert picks a column and then calls id_edit, and sequence and insert read and write the file
// on their own connections. dialogs.answers queues the yes/no replies in order, and a question
// with no reply queued is answered no.
class RebuildTest : public PageOneTest {
 protected:
  // Double-clicks the column `name` in lstc.
  void double_click(const std::string& name) {
    const Names names = items(page().lstc);
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Returns after the first row with that text; the second argument 2 makes click a double
      // click, which starts the deletion.
      if (names[i] == name) return click(static_cast<int>(i), 2);
    }
    // ADD_FAILURE marks the test failed without stopping it.
    ADD_FAILURE() << "no column " << name;
  }

  // Selects `column` and presses "設定実行".
  void convert(const std::string& column = "id") {
    pick(column);
    // id_edit reads entid, which pick has just filled with the column's name.
    page().id_edit();
  }

  // The paths of the record browser's widgets.
  Names page_two_children() const {
    Names out;
    // A rebuilt browser gets new widget paths, so comparing these lists shows whether it was
    // rebuilt.
    for (const tk::Widget& w : page_two().frame().children()) out.push_back(w.path());
    return out;
  }

  std::string sequence(const std::string& table) const {
    db::Connection c(path);
    auto row = c.execute("SELECT seq FROM sqlite_sequence WHERE name = ?", {table}).fetchone();
    // Gives the table's counter as text, such as "10", or "none" when sqlite_sequence has no row
    // for it.
    return row ? text::value_form(row->at(0)) : "none";
  }

  void insert(const std::string& sql) const {
    db::Connection c(path);
    c.execute(sql);
    // The commit on this separate connection lets the page's next connection see the change.
    c.commit();
  }

  const std::string kDeleteQuestion = "確認|本当にカラム「";
  const std::string kConvertQuestion = "確認|カラム「id」を『INTEGER PRIMARY KEY AUTOINCREMENT』に変更しますか？";
  const std::string kConverted = "完了|カラム「id」を PRIMARY KEY AUTOINCREMENT に変更しました。";
};

// ---- deleting a column ----

TEST_F(RebuildTest, DeleteKeepsRowsAndOtherColumnsWithNamesAndTypesOnly) {
  open(make_db("a.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT NOT NULL, memo VARCHAR(20) DEFAULT 'x', "
                        "gone)",
                        "CREATE INDEX t_name ON t(name)", "INSERT INTO t VALUES (3, 'a', 'm', 1)",
                        "INSERT INTO t VALUES (7, 'b', NULL, 2)"}),
       "t");
  dialogs.answers = {true};
  double_click("gone");
  EXPECT_EQ(boxes(), (Names{"確認|本当にカラム「gone」を削除しますか？（元に戻せません）",
                            "完了|カラム「gone」を削除しました。"}));
  // Only names and types survive: the key, NOT NULL, the default and the index t_name are all
  // gone, and the rows keep their order with NULL read back as None.
  EXPECT_EQ(schema(), Names{"table t: CREATE TABLE \"t\" (\"id\" INTEGER, \"name\" TEXT, \"memo\" VARCHAR(20))"});
  EXPECT_EQ(rows("t"), (Names{"(3, 'a', 'm')", "(7, 'b', None)"}));
  pages::PageOne& p = page();
  EXPECT_EQ(items(p.lstc), (Names{"id", "name", "memo"}));
  // The refill clears the selection, but entc and column_name still hold the dropped column.
  EXPECT_EQ(p.lstc.call_str({"curselection"}), "");
  EXPECT_EQ(text(p.entc), "gone");
  EXPECT_EQ(p.column_name, "gone");
  EXPECT_EQ(start_preview(), "id name memo");
  EXPECT_EQ(front_page(), "PageOne");

  // NOT NULL is gone with the old definition; id is a plain column that
  // the conversion makes the key again.
  insert("INSERT INTO t(id, name) VALUES (8, NULL)");
  // The NULL name was accepted, which shows NOT NULL is gone; clearing shown leaves only the
  // conversion's dialogs to check.
  dialogs.shown.clear();
  dialogs.answers = {true};
  convert();
  EXPECT_EQ(boxes(), (Names{kConvertQuestion, kConverted}));
  // sqlite_sequence now comes first in schema(), so t is at index 1.
  EXPECT_EQ(schema()[1], "table t: CREATE TABLE \"t\" (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"name\" TEXT, "
                         "\"memo\" VARCHAR(20))");
}

TEST_F(RebuildTest, DeleteAsksForTheLastEntryBelowTheListAndAnsweredNoChangesNothing) {
  open(make_db("a.db", {"CREATE TABLE t(a, b, c)"}), "t");
  const Names before = schema();
  // Row 6 lies below the three rows, so the double click lands on the last one, c; with no reply
  // queued the question is answered no.
  click(6, 2);
  EXPECT_EQ(boxes(), Names{"確認|本当にカラム「c」を削除しますか？（元に戻せません）"});
  EXPECT_EQ(text(page().entc), "c");
  EXPECT_EQ(schema(), before);
  EXPECT_EQ(items(page().lstc), (Names{"a", "b", "c"}));
}

TEST_F(RebuildTest, DoubleClickOnAnEmptyListDoesNothing) {
  open(make_db("a.db", {"CREATE TABLE t(a)"}), "t");
  // With the list emptied by hand, column_delete finds no selection and returns before any dialog.
  page().lstc.call({"delete", 0, "end"});
  click(0, 2);
  EXPECT_EQ(boxes(), Names{});
  EXPECT_EQ(items(page().lstc), Names{});
}

TEST_F(RebuildTest, DeletingTheOnlyColumnIsRefusedAfterTheQuestion) {
  open(make_db("a.db", {"CREATE TABLE t(only_one TEXT)", "INSERT INTO t VALUES ('x')"}), "t");
  const Names before = schema();
  dialogs.answers = {true};
  // A plan without the only column copies nothing, so the warning comes after the confirmation and
  // the file keeps its one row.
  double_click("only_one");
  EXPECT_EQ(boxes(), (Names{"確認|本当にカラム「only_one」を削除しますか？（元に戻せません）",
                            "警告|すべてのカラムを削除することはできません。"}));
  EXPECT_EQ(schema(), before);
  EXPECT_EQ(rows("t"), Names{"('x',)"});
}

TEST_F(RebuildTest, TablesWithQuotesAndSpacesAreRebuilt) {
  open(make_db("a.db", {"CREATE TABLE \"my \"\"t\"\"\"(\"a b\", \"c\"\"d\", id)", "INSERT INTO \"my \"\"t\"\"\" VALUES (1, 2, 3)"}),
       "my \"t\"");
  dialogs.answers = {true, true};
  double_click("a b");
  convert();
  const Names shown = boxes();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "完了|カラム「a b」を削除しました。"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), kConverted), shown.end());
  // The rows and the list keep the quote in c"d, so both rebuilds quoted every name they wrote.
  EXPECT_EQ(rows("my \"t\""), Names{"(2, 3)"});
  EXPECT_EQ(items(page().lstc), (Names{"c\"d", "id"}));
}

TEST_F(RebuildTest, RebuildsCopyTheRowsInTheirOrderWhateverIndexCoversTheCopy) {
  // An index that holds every copied column lets SQLite read the copy in
  // the index's order; the rows must still come over oldest first.
  open(make_db("a.db", {"CREATE TABLE t(id, v TEXT, gone)", "CREATE INDEX t_v ON t(v, id)",
                        "INSERT INTO t VALUES (5, 'b', 1)", "INSERT INTO t VALUES (9, 'c', 2)",
                        "INSERT INTO t VALUES (NULL, 'a', 3)"}),
       "t");
  dialogs.answers = {true};
  double_click("gone");
  EXPECT_EQ(boxes().back(), "完了|カラム「gone」を削除しました。");
  // The NULL-id row stays last although t_v would order 'a' first.
  EXPECT_EQ(rows("t"), (Names{"(5, 'b')", "(9, 'c')", "(None, 'a')"}));

  // The deletion dropped t_v along with the old table, so it can be created again under the same
  // name.
  insert("CREATE INDEX t_v ON t(v, id)");
  dialogs.answers = {true};
  convert();
  EXPECT_EQ(boxes().back(), kConverted);
  // The conversion numbers the NULL id 10, one above the largest id 9, and keeps insertion order.
  EXPECT_EQ(rows("t"), (Names{"(5, 'b')", "(9, 'c')", "(10, 'a')"}));
}

TEST_F(RebuildTest, ADeclaredTypeThatReadsLikeConstraintsStaysAType) {
  // Quoted, these words are only the columns' declared types; written back
  // bare they would be constraints, and the copy would drop a row.
  open(make_db("a.db", {"CREATE TABLE t(a \"TEXT UNIQUE ON CONFLICT REPLACE\", b \"INTEGER PRIMARY KEY\", gone)",
                        "INSERT INTO t VALUES ('x', NULL, 1)", "INSERT INTO t VALUES ('x', NULL, 2)"}),
       "t");
  dialogs.answers = {true};
  double_click("gone");
  EXPECT_EQ(boxes().back(), "完了|カラム「gone」を削除しました。");
  // Both 'x' rows survive, which a bare UNIQUE ON CONFLICT REPLACE would not allow.
  EXPECT_EQ(rows("t"), (Names{"('x', None)", "('x', None)"}));
  db::Connection c(path);
  std::vector<std::string> types;
  for (const db::ColumnInfo& column : db::table_info(c, "t")) types.push_back(column.type);
  EXPECT_EQ(types, (Names{"TEXT UNIQUE ON CONFLICT REPLACE", "INTEGER PRIMARY KEY"}));
}

TEST_F(RebuildTest, ATableWithoutRowidIsRebuiltAsAnOrdinaryTable) {
  // The database page cannot preview such a table, so it is made after
  // the table was chosen there.
  open(make_db("a.db", {"CREATE TABLE t(x)"}), "t");
  insert("DROP TABLE t");
  // k is the TEXT key of a WITHOUT ROWID table, and navigate then reloads the page on it.
  insert("CREATE TABLE t(k TEXT PRIMARY KEY, id INTEGER, gone) WITHOUT ROWID");
  insert("INSERT INTO t VALUES ('b', 2, 0), ('a', 1, 0)");
  navigate();
  dialogs.shown.clear();
  dialogs.answers = {true, true};
  double_click("gone");
  convert();
  EXPECT_EQ(boxes().back(), kConverted);
  // The rebuilt table loses WITHOUT ROWID and k's key, id becomes the key, and the rows read back
  // as ('a', 1) and then ('b', 2).
  EXPECT_EQ(schema(), (Names{"table sqlite_sequence: CREATE TABLE sqlite_sequence(name,seq)",
                             "table t: CREATE TABLE \"t\" (\"k\" TEXT, \"id\" INTEGER PRIMARY KEY AUTOINCREMENT)"}));
  EXPECT_EQ(rows("t"), (Names{"('a', 1)", "('b', 2)"}));
}

// ---- making id the auto-increment key ----

TEST_F(RebuildTest, ConversionNumbersNullIdsAfterTheLargestAndRefreshesBothPages) {
  open(make_db("a.db", {"CREATE TABLE t(id INTEGER DEFAULT 0, v TEXT NOT NULL UNIQUE)",
                        "INSERT INTO t VALUES (5, 'a')", "INSERT INTO t VALUES (9, 'b')",
                        "INSERT INTO t(id, v) VALUES (NULL, 'c')"}),
       "t");
  // Building the browser first gives widgets whose replacement can be checked.
  page_two().update_pathfile();
  const Names browser_before = page_two_children();
  dialogs.answers = {true};
  convert();
  EXPECT_EQ(boxes(), (Names{kConvertQuestion, kConverted}));
  // The NULL id becomes 10, one above the largest id 9, the counter is set to 10, and the next
  // insert takes 11.
  EXPECT_EQ(rows("t"), (Names{"(5, 'a')", "(9, 'b')", "(10, 'c')"}));
  EXPECT_EQ(sequence("t"), "10");
  insert("INSERT INTO t(v) VALUES ('d')");
  EXPECT_EQ(rows("t").back(), "(11, 'd')");

  pages::PageOne& p = page();
  EXPECT_EQ(items(p.lstc), (Names{"id", "v"}));
  EXPECT_EQ(p.lstc.call_str({"curselection"}), "");
  EXPECT_EQ(text(p.entid), "id");
  // entp still shows the details read when id was picked: DEFAULT 0 and no key.
  EXPECT_EQ(text(p.entp), "型: INTEGER, NOT NULL: False, デフォルト: 0, PK: False");
  EXPECT_EQ(start_preview(), "id v");
  // The record browser was built anew behind the column page.
  const Names browser_after = page_two_children();
  EXPECT_FALSE(browser_after.empty());
  EXPECT_NE(browser_after, browser_before);
  // Each widget of the old browser was destroyed.
  for (const std::string& w : browser_before) EXPECT_FALSE(tk::Widget(interp.get(), w).exists()) << w;
  EXPECT_EQ(front_page(), "PageOne");
  EXPECT_TRUE(failures.empty());
}

TEST_F(RebuildTest, ConvertingAnAutoincrementKeyAgainLowersTheCounterToTheLargestId) {
  open(make_db("a.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY AUTOINCREMENT, v NOT NULL)",
                        "INSERT INTO t(v) VALUES (1)", "INSERT INTO t(v) VALUES (2)", "INSERT INTO t(v) VALUES (3)",
                        "DELETE FROM t WHERE id = 3"}),
       "t");
  EXPECT_EQ(sequence("t"), "3");
  dialogs.answers = {true};
  convert();
  EXPECT_EQ(boxes().back(), kConverted);
  // Deleting id 3 left the counter at 3; the rebuild lowers it to the largest id left, 2.
  EXPECT_EQ(sequence("t"), "2");
  // v, which had no type, is written as its quoted name followed by a space, and its NOT NULL is
  // dropped.
  EXPECT_EQ(schema(), (Names{"table sqlite_sequence: CREATE TABLE sqlite_sequence(name,seq)",
                             "table t: CREATE TABLE \"t\" (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"v\" )"}));
}

TEST_F(RebuildTest, ConversionIsRefusedUnlessTheFieldHoldsExactlyId) {
  open(make_db("a.db", {"CREATE TABLE t(ID INTEGER, v)"}), "t");
  const Names before = schema();
  page().id_edit();  // nothing selected yet
  convert("ID");
  convert("v");
  const std::string refusal = "エラー|カラム名は「id」である必要があります。";
  // The refusal comes for an empty entid, for ID and for v alike: the stripped text must equal id
  // exactly.
  EXPECT_EQ(boxes(), (Names{refusal, refusal, refusal}));
  EXPECT_EQ(schema(), before);
}

TEST_F(RebuildTest, ConversionOfATableWithoutAnIdColumnIsRefused) {
  open(make_db("a.db", {"CREATE TABLE t(id INTEGER, v TEXT NOT NULL)", "INSERT INTO t VALUES (1, 'a')"}), "t");
  pick("id");
  // The column is renamed after it was selected; entid still says id.
  page().entaft.call({"insert", 0, "num"});
  // These answers serve do_edit, which renames id in the table while entid still says id.
  dialogs.answers = {true, true};
  page().do_edit();
  EXPECT_EQ(text(page().entid), "id");
  const Names before = schema();
  dialogs.shown.clear();
  dialogs.answers = {true};
  page().id_edit();
  // id_edit passes its name check and asks, then the plan callback finds no id column, shows the
  // error and returns no plan, so rebuild_table never runs.
  EXPECT_EQ(boxes(), (Names{kConvertQuestion, "エラー|テーブル「t」にカラム「id」がありません。"}));
  EXPECT_EQ(schema(), before);
  EXPECT_EQ(rows("t"), Names{"(1, 'a')"});
}

TEST_F(RebuildTest, ConversionAnsweredNoChangesNothing) {
  open(make_db("a.db", {"CREATE TABLE t(id, v)"}), "t");
  const Names before = schema();
  convert();
  // No reply is queued, so the question is answered no.
  EXPECT_EQ(boxes(), Names{kConvertQuestion});
  EXPECT_EQ(schema(), before);
}

// ---- failed rebuilds leave the file as it was ----

struct FailureCase {
  std::string name;
  std::vector<std::string> setup;  // after CREATE TABLE t(id, v) with two rows
  // True runs the conversion, false deletes v.
  bool by_conversion;
  // SQLite's message, expected after the operation's error prefix.
  std::string message;
};

// Makes gtest print a case by its name.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailedRebuildTest : public RebuildTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedRebuildTest, LeavesTheFileExactlyAsBefore) {
  const FailureCase& c = GetParam();
  std::vector<std::string> statements = {"CREATE TABLE t(id, v NOT NULL)", "INSERT INTO t VALUES (1, 'a')",
                                         "INSERT INTO t VALUES (2, 'b')"};
  statements.insert(statements.end(), c.setup.begin(), c.setup.end());
  open(make_db("a.db", statements), "t");
  const Names before = schema();
  const Names rows_before = rows("t");
  // The preview text and the browser's widgets are captured so the test can show neither is
  // refreshed after a failure.
  const std::string start_before = start_page().text_contents(start_page().text8);
  page_two().update_pathfile();
  const Names browser_before = page_two_children();

  dialogs.answers = {true};
  if (c.by_conversion) {
    convert();
  } else {
    double_click("v");
  }
  // Exactly the question and the error, with no completion dialog.
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[1], std::string("エラー|") +
                            (c.by_conversion ? "制約変更中にエラーが発生しました:\n"
                                             : "カラム削除中にエラーが発生しました:\n") +
                            c.message);
  EXPECT_EQ(schema(), before);
  EXPECT_EQ(rows("t"), rows_before);
  EXPECT_EQ(items(page().lstc), (Names{"id", "v"}));
  EXPECT_EQ(start_page().text_contents(start_page().text8), start_before);
  EXPECT_EQ(page_two_children(), browser_before);

  // Nothing stays behind to block the next rebuild once the cause is gone.
  if (c.name == "duplicate_ids") {
    insert("DELETE FROM t WHERE v = 'c'");
    dialogs.shown.clear();
    dialogs.answers = {true};
    convert();
    EXPECT_EQ(boxes().back(), kConverted);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedRebuildTest,
    ::testing::Values(
        FailureCase{"duplicate_ids", {"INSERT INTO t VALUES (2, 'c')"}, true, "UNIQUE constraint failed: t_new.id"},
        FailureCase{"text_id", {"INSERT INTO t VALUES ('x', 'c')"}, true, "datatype mismatch"},
        FailureCase{"view_conversion", {"CREATE VIEW w AS SELECT v FROM t"}, true,
                    "error in view w: no such table: main.t"},
        FailureCase{"view_deletion", {"CREATE VIEW w AS SELECT id FROM t"}, false,
                    "error in view w: no such table: main.t"},
        FailureCase{"own_new_table_conversion",
                    {"CREATE TABLE t_new(mine)", "INSERT INTO t_new VALUES ('kept')"},
                    true,
                    "table \"t_new\" already exists"},
        FailureCase{"own_new_table_deletion", {"CREATE TABLE t_new(mine)"}, false, "table \"t_new\" already exists"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(RebuildTest, ALockedFileIsReportedAndLeftAlone) {
  open(make_db("a.db", {"CREATE TABLE t(id, v)", "INSERT INTO t VALUES (1, 'a')"}), "t");
  const Names before = schema();
  db::Connection other(path);
  // An immediate transaction on another connection holds the write lock, so the rebuild fails with
  // database is locked; the lock is released before the schema is read again.
  db::Transaction lock(other, db::Transaction::Mode::immediate);
  dialogs.answers = {true};
  convert();
  EXPECT_EQ(boxes().back(), "エラー|制約変更中にエラーが発生しました:\ndatabase is locked");
  lock.commit();
  EXPECT_EQ(schema(), before);
}

// ---- the calls into the other pages ----

// Stands in for the database page and fails when it is refreshed.
class FailingStartPage : public pages::Page {
 public:
  using Page::Page;
  // Each refresh of the preview throws.
  void column_list() override { throw std::runtime_error("preview broken"); }
};

TEST_F(RebuildTest, AFailingRefreshIsReportedAndSkipsTheRecordBrowser) {
  open(make_db("a.db", {"CREATE TABLE t(id, v)", "INSERT INTO t VALUES (NULL, 'a')"}), "t");
  page_two().update_pathfile();
  const Names browser_before = page_two_children();
  FailingStartPage failing(window->container(), *window);
  pages::Page* real = window->frames.at("StartPage");
  // The failing page takes StartPage's place in the window's frames for this one conversion only.
  window->frames["StartPage"] = &failing;
  dialogs.answers = {true};
  convert();
  window->frames["StartPage"] = real;
  // The conversion and the reload complete and the refresh error follows them; the browser is not
  // rebuilt because the refresh stops at the failing page.
  EXPECT_EQ(boxes(), (Names{kConvertQuestion, kConverted, "エラー|StartPageのcolumn_list呼び出しに失敗: \npreview broken"}));
  EXPECT_EQ(rows("t"), Names{"(1, 'a')"});
  EXPECT_EQ(items(page().lstc), (Names{"id", "v"}));
  EXPECT_EQ(page_two_children(), browser_before);
}

}  // namespace
