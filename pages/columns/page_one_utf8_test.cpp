// Column names beyond the BMP on the column page: the add rule refuses
// them, a rename takes them from a paste, and the file holds them as the
// same UTF-8 bytes, which the sqlite3 shell reads back.
#include <string>

#include "pages/columns/page_one_fixture.h"
#include "testing/paste_and_shell.h"

namespace {

using page_one_testing::Names;
using page_one_testing::PageOneTest;

class NamesUtf8Test : public PageOneTest {
 protected:
  void SetUp() override {
    PageOneTest::SetUp();
    open(make_db("u.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)", "INSERT INTO t VALUES (1, 'x')"}), "t");
    before = schema();
  }
  void paste(const tk::Widget& entry, const std::string& text) { testing_support::paste_into(*interp, entry, text); }
  // The column names as the sqlite3 shell reads them from the file, in hex.
  std::string stored_names() const {
    return testing_support::sqlite3_shell(path, "SELECT hex(name) FROM pragma_table_info('t')");
  }
  Names before;
};

TEST_F(NamesUtf8Test, AddRefusesPastedNamesBeyondTheBmpAndKeepsThemInTheEntry) {
  for (const std::string name : {"𠮷", "😀", "memo😀", "𠮷_x"}) {
    SCOPED_TRACE(name);
    dialogs.shown.clear();
    paste(page().entcolum, name);
    EXPECT_EQ(text(page().entcolum), name);
    page().insert_column();
    EXPECT_EQ(boxes(), Names{"無効な入力|カラム名は英字小文字とアンダースコア(_)のみで入力してください。"});
    EXPECT_EQ(text(page().entcolum), name);
  }
  EXPECT_EQ(schema(), before);
  EXPECT_EQ(items(page().lstc), (Names{"id", "v"}));
}

TEST_F(NamesUtf8Test, RenameToAPastedNameBeyondTheBmpStoresItsUtf8Bytes) {
  const std::string name = "𠮷田😀";  // F0A0AEB7 E794B0 F09F9880
  paste(page().entaft, name);
  pick("v");
  dialogs.answers = {true};
  page().do_edit();
  EXPECT_EQ(boxes(), (Names{"確認|カラム名「v」を「" + name + "」に変更します。\n本当によろしいですか？",
                            "成功|カラム名「v」を「" + name + "」に変更しました。"}));
  EXPECT_EQ(items(page().lstc), (Names{"id", name}));
  EXPECT_EQ(start_preview(), "id " + name);
  EXPECT_EQ(stored_names(), "6964\nF0A0AEB7E794B0F09F9880\n");
  EXPECT_EQ(rows("t"), Names{"(1, 'x')"});

  // The stored name is found again: the next rename starts from it.
  paste(page().entaft, "😀");
  pick(name);
  dialogs.answers = {true};
  page().do_edit();
  EXPECT_EQ(boxes().back(), "成功|カラム名「" + name + "」を「😀」に変更しました。");
  EXPECT_EQ(items(page().lstc), (Names{"id", "😀"}));
  EXPECT_EQ(stored_names(), "6964\nF09F9880\n");
}

// SQL text ends at a NUL, so a pasted NUL cuts the quoted name short: the
// database refuses the statement and nothing is renamed.
TEST_F(NamesUtf8Test, RenameToAPastedNameWithNulIsRefusedAndChangesNothing) {
  paste(page().entaft, std::string("\xF0\xA0\xAE\xB7\0x", 6));
  pick("v");
  dialogs.answers = {true};
  page().do_edit();
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes().back().rfind("SQLiteエラー|実行中にエラーが発生しました:\n", 0), 0u) << boxes().back();
  EXPECT_EQ(schema(), before);
  EXPECT_EQ(items(page().lstc), (Names{"id", "v"}));
  EXPECT_EQ(stored_names(), "6964\n76\n");
}

}  // namespace
