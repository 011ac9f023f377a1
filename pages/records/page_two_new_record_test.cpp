// The new-record window over the record browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/new_record_form.h"
#include "pages/records/records_fixture.h"

namespace {

using testing_support::RecordsTest;
using Names = std::vector<std::string>;

// Adds access to the page's form, a helper that replaces a field's text, and today's date in the
// pickers' format.
class NewRecordTest : public RecordsTest {
 protected:
  pages::NewRecordForm& form() { return *page().form; }
  void fill(const std::string& column, const std::string& text) {
    // find returns null for a column that has no field, such as an exact id key.
    const pages::FormField* f = form().entries.find(column);
    ASSERT_NE(f, nullptr) << column;
    f->entry.call({"delete", 0, "end"});
    f->entry.call({"insert", 0, text});
  }
  std::string today() const { return widgets::format_ymd(widgets::today()); }
};

TEST_F(NewRecordTest, TheWindowHoldsTheFormAndTheGrab) {
  select("w.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, date TEXT)",
                  "INSERT INTO t(name, date) VALUES ('前', '2024-03-05')"});
  navigate();
  invoke(page().btn_new_record);
  update();
  const tk::Widget& popup = page().popup;
  ASSERT_TRUE(popup.exists());
  EXPECT_EQ(interp->call_str({"winfo", "parent", popup.path()}), page().frame().path());
  EXPECT_EQ(interp->call_str({"wm", "title", popup.path()}), "新規レコード追加");
  EXPECT_EQ(interp->call_str({"winfo", "width", popup.path()}), "930");
  EXPECT_EQ(interp->call_str({"winfo", "height", popup.path()}), "400");
  EXPECT_EQ(interp->call_str({"grab", "current"}), popup.path());
  // The fields follow the table's columns, minus the INTEGER PRIMARY KEY id, and are prefilled
  // from the newest row.
  EXPECT_EQ(form().entries.names(), (Names{"name", "date"}));
  EXPECT_EQ(form().entries.find("name")->text(), "前");
  EXPECT_EQ(form().entries.find("date")->text(), "2024-03-05");
  // The horizontal bar spans the window below the canvas and its bar.
  EXPECT_EQ(interp->call_str({"winfo", "parent", form().hbar.path()}), popup.path());

  // A second press replaces the window.
  const std::string first = popup.path();
  // Calling again destroys the first popup by its path and makes a new one.
  page().table_new_record();
  EXPECT_FALSE(tk::Widget(interp.get(), first).exists());
  EXPECT_TRUE(page().popup.exists());
  // "×・キャンセル" closes it without saving.
  invoke(form().cancel_button);
  EXPECT_FALSE(page().popup.exists());
  EXPECT_EQ(rows().size(), 1u);
}

// A column named ID that is not the exact name id gets a field, prefilled with 6 from the newest
// row. The saved row still stores NULL there, and its other values come from the fields. The
// remembered search for "ap" then matches both grape and apple.
TEST_F(NewRecordTest, SavingSkipsIdFieldsKeepsTheWindowAndReappliesTheView) {
  select("s.db", {"CREATE TABLE t(ID INTEGER, name TEXT, date TEXT)",
                  "INSERT INTO t VALUES (5, 'apple', '2024-01-01'), (6, 'pear', '2024-01-02')"});
  navigate();
  interp->call({"set", page().search_var, "ap"});
  invoke(page().btn_search);
  EXPECT_EQ(column(1), (Names{"apple"}));
  page().table_new_record();
  EXPECT_EQ(form().entries.names(), (Names{"ID", "name", "date"}));
  EXPECT_EQ(form().entries.find("ID")->text(), "6");
  fill("name", "grape");
  invoke(form().save_button);
  EXPECT_EQ(rows().back(), "(None, 'grape', '2024-01-02')");
  EXPECT_EQ(boxes(), (Names{"成功|データが保存されました。"}));
  // The remembered search runs again and finds the new row; the window
  // stays with its grab and its texts.
  EXPECT_EQ(column(1), (Names{"grape", "apple"}));
  EXPECT_EQ(label_at(11), "全3 件");
  EXPECT_TRUE(page().popup.exists());
  EXPECT_EQ(interp->call_str({"grab", "current"}), page().popup.path());
  EXPECT_EQ(form().entries.find("name")->text(), "grape");
  invoke(form().save_button);
  EXPECT_EQ(rows().size(), 4u);
}

// The exact id column gets no field, so the database assigns the next key, 2.
TEST_F(NewRecordTest, AnExactIdColumnGetsNoFieldAndItsKeyFromTheDatabase) {
  select("id.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)", "INSERT INTO t(v) VALUES ('a')"});
  navigate();
  page().table_new_record();
  EXPECT_EQ(form().entries.names(), (Names{"v"}));
  invoke(form().save_button);
  EXPECT_EQ(rows(), (Names{"(1, 'a')", "(2, 'a')"}));
  EXPECT_EQ(shown(), (Names{"2|a", "1|a"}));
}

TEST_F(NewRecordTest, DateDefaultsOfTheWindow) {
  // Only a stored YYYY-MM-DD text is shown as the default. Every other case falls back to today's
  // date. The zero date, a slashed date, an integer and 0 also print a refusal line, while NULL
  // and a blank text fall back silently.
  struct Case {
    std::string stored;  // SQL literal
    std::string shown;   // "" for today
    bool line;           // a refusal written to standard output
  } cases[] = {{"'2024-03-05'", "2024-03-05", false}, {"'0000-00-00'", "", true}, {"'2024/03/05'", "", true},
               {"20240305", "", true},                 {"0", "", true},           {"NULL", "", false},
               {"''", "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    select("d.db", {"CREATE TABLE t(v TEXT, Date)", "INSERT INTO t VALUES ('x', " + c.stored + ")"});
    navigate();
    ::testing::internal::CaptureStdout();
    page().table_new_record();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // An empty shown value in a case means today's date.
    EXPECT_EQ(form().entries.find("Date")->text(), c.shown.empty() ? today() : c.shown);
    EXPECT_EQ(out.rfind("日付の設定に失敗: ", 0) == 0, c.line) << out;
  }
}

// A name with a hyphen is refused with a box and no window. A form whose only text is ASCII and
// ideographic spaces counts as empty, so it brings the error box and stores no row.
TEST_F(NewRecordTest, RefusedNamesAndBlankFormsSaveNothing) {
  select("r.db", {"CREATE TABLE \"my-table\"(v TEXT)", "CREATE TABLE t(v TEXT)"}, "my-table");
  navigate();
  EXPECT_FALSE(page().table_new_record());
  EXPECT_EQ(boxes(), (Names{"エラー|不正なテーブル名です: my-table"}));
  EXPECT_FALSE(page().popup.valid() && page().popup.exists());

  window->tblname = "t";
  navigate();
  page().table_new_record();
  fill("v", " \u3000 ");
  invoke(form().save_button);
  EXPECT_EQ(boxes().back(), "エラー|少なくとも1つのフィールドに入力してください。");
  EXPECT_TRUE(rows().empty());
}

}  // namespace
