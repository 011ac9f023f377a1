// Adding and renaming columns on the column page, on real files.
#include "db/schema.h"
#include "pages/columns/page_one_fixture.h"

namespace {

using page_one_testing::Names;
using page_one_testing::PageOneTest;

// The table t has a two-column primary key, so k1 has pk 1 and k2 pk 2; Memo is capitalized for
// the letter-case cases and v has no declared type.
class EditTest : public PageOneTest {
 protected:
  void SetUp() override {
    PageOneTest::SetUp();
    open(make_db("a.db", {"CREATE TABLE t(k1 INTEGER, k2 TEXT, Memo TEXT, v, PRIMARY KEY (k1, k2))",
                          "INSERT INTO t VALUES (1, 'a', 'm', 'x')"}),
         "t");
    // The schema before any action, compared later to show that a refused action left the file
    // alone.
    before = schema();
  }

  // Types `name` into entcolum and presses "実行".
  void add(const std::string& name) {
    page().entcolum.call({"delete", 0, "end"});
    page().entcolum.call({"insert", 0, name});
    page().insert_column();
  }

  // Types `name` into entaft and presses "変更実行".
  void rename_to(const std::string& name) {
    page().entaft.call({"delete", 0, "end"});
    page().entaft.call({"insert", 0, name});
    page().do_edit();
  }

  // The kinds tell the ok-cancel question from the yes-no one, since both boxes share the title
  // 確認.
  std::vector<tk::MessageKind> kinds() const {
    std::vector<tk::MessageKind> out;
    for (const auto& s : dialogs.shown) out.push_back(s.kind);
    return out;
  }

  Names before;
};

// ---- adding ----

TEST_F(EditTest, AddRefusesNamesOutsideTheRuleWithoutTouchingTheFile) {
  // Each fails the a-to-z-and-underscore rule after trimming: the empty and blank ones trim to
  // nothing, the rest hold an upper-case letter, a digit, a hyphen, a space or a non-ASCII
  // character.
  for (const std::string name : {"", "   ", "Memo2", "memo2", "a-b", "a b", "カラム", "ｍｅｍｏ", "é"}) {
    SCOPED_TRACE(name);
    dialogs.shown.clear();
    add(name);
    EXPECT_EQ(boxes(), Names{"無効な入力|カラム名は英字小文字とアンダースコア(_)のみで入力してください。"});
    // The refusal returns before entcolum is cleared, so the typed text stays.
    EXPECT_EQ(text(page().entcolum), name);
  }
  EXPECT_EQ(schema(), before);
}

TEST_F(EditTest, AddTrimsUnicodeWhiteSpaceAndRefreshesBothLists) {
  // text::strip removes the ideographic space, the tab and the no-break space, leaving memo_x.
  add("\u3000 memo_x\t\u00a0");
  EXPECT_EQ(boxes(), Names{"成功|memo_x カラムを追加しました。"});
  EXPECT_EQ(text(page().entcolum), "");
  EXPECT_EQ(items(page().lstc), (Names{"k1", "k2", "Memo", "v", "memo_x"}));
  // The existing row gets NULL in the new column, printed as None.
  EXPECT_EQ(rows("t"), Names{"(1, 'a', 'm', 'x', None)"});
  EXPECT_EQ(start_preview(), "k1 k2 Memo v memo_x");
  // Ordered by name, the composite key's sqlite_autoindex_t_1 sorts before t, so back() is the
  // table's own statement.
  EXPECT_NE(schema().back().find("\"memo_x\" TEXT"), std::string::npos) << schema().back();
}

TEST_F(EditTest, AddTakesKeywordNames) {
  // order passes because db::quote_identifier quotes it in the statement, and _ alone meets the
  // rule.
  add("order");
  add("_");
  EXPECT_EQ(boxes(), (Names{"成功|order カラムを追加しました。", "成功|_ カラムを追加しました。"}));
  EXPECT_EQ(items(page().lstc), (Names{"k1", "k2", "Memo", "v", "order", "_"}));
}

TEST_F(EditTest, AddOfAnExistingNameInAnotherCaseIsRefusedByTheDatabase) {
  // memo passes the page's rule, but SQLite compares column names without letter case and finds
  // Memo; the entry keeps the text since it is cleared only after the statement.
  add("memo");
  EXPECT_EQ(boxes(), Names{"エラー|カラム追加中にエラーが発生しました:\nduplicate column name: memo"});
  EXPECT_EQ(text(page().entcolum), "memo");
  EXPECT_EQ(schema(), before);
}

// The name is tested first: A is refused as a name even with no table, and only memo_x reaches the
// table check.
TEST_F(EditTest, AddTestsTheNameBeforeTheTable) {
  page().tblname = "";
  add("A");
  add("memo_x");
  EXPECT_EQ(boxes(), (Names{"無効な入力|カラム名は英字小文字とアンダースコア(_)のみで入力してください。",
                            "エラー|対象のテーブルが選択されていません。"}));
  EXPECT_EQ(schema(), before);
}

// ---- renaming ----

TEST_F(EditTest, RenameAsksThePrimaryKeyQuestionOnlyForTheFirstKeyColumn) {
  pick("k1");
  rename_to("a");  // answered no
  EXPECT_EQ(boxes(), Names{"確認|カラム「k1」はプライマリーキーです。\n本当に名前を変更してもよろしいですか？"});
  EXPECT_EQ(schema(), before);
  EXPECT_EQ(text(page().entaft), "a");

  dialogs.shown.clear();
  // k2 has pk 2, so only the rename question comes, and the one answer accepts it.
  pick("k2");
  dialogs.answers = {true};
  rename_to("b");
  EXPECT_EQ(kinds(), (std::vector<tk::MessageKind>{tk::MessageKind::ok_cancel, tk::MessageKind::info}));
  EXPECT_EQ(boxes(), (Names{"確認|カラム名「k2」を「b」に変更します。\n本当によろしいですか？",
                            "成功|カラム名「k2」を「b」に変更しました。"}));
  EXPECT_EQ(items(page().lstc), (Names{"k1", "b", "Memo", "v"}));
}

TEST_F(EditTest, RenameAfterBothQuestionsRefreshesAndClearsTheEntries) {
  pick("k1");
  // Two answers: one for the primary-key question and one for the rename question.
  dialogs.answers = {true, true};
  // Renaming has no character rule, so the trimmed 番号 is accepted.
  rename_to("  番号\u3000");
  EXPECT_EQ(boxes(), (Names{"確認|カラム「k1」はプライマリーキーです。\n本当に名前を変更してもよろしいですか？",
                            "確認|カラム名「k1」を「番号」に変更します。\n本当によろしいですか？",
                            "成功|カラム名「k1」を「番号」に変更しました。"}));
  pages::PageOne& p = page();
  EXPECT_EQ(items(p.lstc), (Names{"番号", "k2", "Memo", "v"}));
  // reload_columns refills the list, which leaves no selection; entid and entp keep the old
  // column's text because the rename clears only entc and entaft.
  EXPECT_EQ(p.lstc.call_str({"curselection"}), "");
  EXPECT_EQ(text(p.entc), "");
  EXPECT_EQ(p.entc.cget("-state"), "disabled");
  EXPECT_EQ(text(p.entaft), "");
  EXPECT_EQ(text(p.entid), "k1");
  EXPECT_EQ(text(p.entp), "型: INTEGER, NOT NULL: False, デフォルト: None, PK: True");
  EXPECT_EQ(start_preview(), "番号 k2 Memo v");
  EXPECT_EQ(rows("t"), Names{"(1, 'a', 'm', 'x')"});

  // Nothing is selected any more.
  dialogs.shown.clear();
  rename_to("again");
  // The empty name is caught before the missing selection, since the name is tested first.
  rename_to("");
  EXPECT_EQ(boxes(), (Names{"選択エラー|変更したいカラムを選択してください。",
                            "入力エラー|変更後のカラム名を入力してください。"}));
}

TEST_F(EditTest, RenameToAnExistingNameTestsLetterCase) {
  struct Case {
    std::string column, new_name;
    Names boxes;
    Names columns;
  } cases[] = {
      // Its own name, and another column's.
      {"v", "v", {"エラー|「v」というカラム名はすでに存在します。"}, {"k1", "k2", "Memo", "v"}},
      {"v", "Memo", {"エラー|「Memo」というカラム名はすでに存在します。"}, {"k1", "k2", "Memo", "v"}},
      // Another column's in other letter case: the database refuses.
      {"v",
       "memo",
       {"確認|カラム名「v」を「memo」に変更します。\n本当によろしいですか？",
        "SQLiteエラー|実行中にエラーが発生しました:\nerror in table t after rename: duplicate column name: memo"},
       {"k1", "k2", "Memo", "v"}},
      // Its own name in other letter case: the database renames.
      {"v",
       "V",
       {"確認|カラム名「v」を「V」に変更します。\n本当によろしいですか？", "成功|カラム名「v」を「V」に変更しました。"},
       {"k1", "k2", "Memo", "V"}},
  };
  // The page's own existence check compares names exactly, so memo and V get past it to the
  // question; SQLite then refuses memo against Memo but renames v to V.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.new_name);
    dialogs.shown.clear();
    dialogs.answers = {true};
    pick(c.column);
    rename_to(c.new_name);
    EXPECT_EQ(boxes(), c.boxes);
    EXPECT_EQ(items(page().lstc), c.columns);
  }
}

TEST_F(EditTest, RenameCancelledChangesNothing) {
  pick("Memo");
  rename_to("note");
  EXPECT_EQ(boxes(), Names{"確認|カラム名「Memo」を「note」に変更します。\n本当によろしいですか？"});
  EXPECT_EQ(schema(), before);
  EXPECT_EQ(text(page().entaft), "note");
  EXPECT_EQ(text(page().entc), "Memo");
  EXPECT_EQ(items(page().lstc), (Names{"k1", "k2", "Memo", "v"}));
  EXPECT_EQ(page().lstc.call_str({"curselection"}), "2");
}

// A lone surrogate half (which the clipboard can deliver) is refused with
// the action's box and reaches no statement.
TEST_F(EditTest, TextThatUtf8CannotHoldIsRefused) {
  // format's %c turns the number into one character, here a surrogate half with no partner.
  const tk::Obj lone = interp->call({"format", "x%cy", 0xD842});
  page().entcolum.call({"insert", 0, lone});
  // insert_column drops the text error and leaves the name empty, so the name rule refuses it.
  page().insert_column();
  EXPECT_EQ(boxes(), Names{"無効な入力|カラム名は英字小文字とアンダースコア(_)のみで入力してください。"});

  dialogs.shown.clear();
  pick("v");
  page().entaft.call({"insert", 0, lone});
  page().do_edit();
  EXPECT_EQ(boxes(), Names{"SQLiteエラー|実行中にエラーが発生しました:\nthe text holds a lone surrogate half, which "
                           "UTF-8 cannot encode"});
  EXPECT_EQ(schema(), before);
  EXPECT_EQ(items(page().lstc), (Names{"k1", "k2", "Memo", "v"}));
  EXPECT_EQ(failures, Names{});
}

TEST_F(EditTest, RenameWorksOnTheSelectionOfTheRootWindow) {
  {
    // The connection closes at the end of this block, before the page opens its own.
    db::Connection c(path);
    c.execute("CREATE TABLE u(v)");
  }
  pick("v");
  window->tblname = "u";  // chosen on the database page meanwhile
  dialogs.answers = {true};
  // do_edit reads the table from the controller again but the old name from lstc, still t's list,
  // where the selected line is v; u has a v too, so u's column is renamed.
  rename_to("w");
  EXPECT_EQ(page().tblname, "u");
  EXPECT_EQ(boxes().back(), "成功|カラム名「v」を「w」に変更しました。");
  EXPECT_EQ(items(page().lstc), Names{"w"});
  db::Connection c(path);
  EXPECT_EQ(db::result_columns(c, "u"), Names{"w"});
  // t keeps its columns: the rename went only to u.
  EXPECT_EQ(db::result_columns(c, "t"), (Names{"k1", "k2", "Memo", "v"}));
}

}  // namespace
