/*
 * Tests the new-record form that StartPage builds in its right pane, driving it through a real Tk
 * interpreter and a fresh SQLite file per connect. FormTest connects through btn1 with a queued
 * path, finds fields by column name, types into their entries and reads back what a save stored by
 * querying the same file. The tests cover how the fields are laid out, which key column is
 * dropped, where the defaults come from, how date fields behave, refused table names, a failing
 * defaults query, what a save stores and how the form reloads after it. HugeDefaultTest puts a 1
 * MiB value in the newest row before it connects.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/error.h"
#include "pages/common/field_text.h"
#include "pages/new_record_form.h"
#include "pages/start/start_page.h"
#include "testing/gui_fixture.h"
#include "text/value_forms.h"
#include "widgets/date.h"

namespace {

using testing_support::GuiTest;
using Names = std::vector<std::string>;

class FormTest : public GuiTest {
 protected:
  pages::StartPage& page() { return start_page(); }
  // Dereferences the page's shared pointer unchecked, so it is used only after connect_with or
  // SetUp has asserted that a form exists.
  pages::NewRecordForm& form() { return *page().form; }

  // Creates form.db anew with `statements` and connects it (its last table
  // on top).
  void connect_with(const Names& statements) {
    // btn1 reads its file from dialogs.paths, so the path must be queued before the invoke.
    path = make_db("form.db", statements);
    dialogs.paths.push_back(path);
    // No events handled: another test program on the shared X display may
    // take the list's selection, which would rebuild the form.
    invoke(page().btn1);
    // A fatal assertion here returns only from this helper, with the column's form missing named
    // in the message.
    ASSERT_TRUE(page().form) << "no form was built";
  }

  const pages::FormField& field(const std::string& column) {
    const pages::FormField* f = form().entries.find(column);
    // Throwing names the missing column in the failure instead of leaving a null pointer for the
    // caller.
    if (f == nullptr) throw std::out_of_range("no field " + column);
    return *f;
  }
  void type(const std::string& column, const std::string& text) {
    // Deleting 0..end first replaces any default text, so the entry holds exactly `text`.
    field(column).entry.call({"delete", 0, "end"});
    field(column).entry.call({"insert", 0, text});
  }
  std::string grid_of(const tk::Widget& w) {
    std::map<std::string, std::string> g;
    // Copying into a map makes a missing grid key read as an empty string instead of throwing.
    for (const auto& [k, v] : w.grid_info()) g[k] = v;
    // Formats a cell as row,column/columnspan; for example "2,0/5" is row 2, column 0, spanning
    // five columns.
    return g["-row"] + "," + g["-column"] + "/" + g["-columnspan"];
  }
  // The widget at a cell of the field frame.
  tk::Widget at(int row, int column) {
    const std::string slaves =
        interp->call_str({"grid", "slaves", form().scroll_frame.path(), "-row", row, "-column", column});
    return tk::Widget(interp.get(), slaves);
  }
  // All rows of `sql` in their literal forms.
  Names query(const std::string& sql) {
    db::Connection c(path);
    Names out;
    // printed_row gives tuple literals, so a one-column row reads as "(1,)" and text is quoted, as
    // in "('Bob', …)".
    for (const db::Row& r : c.execute(sql).fetchall()) out.push_back(text::printed_row(r));
    return out;
  }
  // Date fields fall back to this YYYY-MM-DD form of the current day when their default is blank
  // or refused.
  std::string today() { return widgets::format_ymd(widgets::today()); }

  // Set by connect_with and by HugeDefaultTest::SetUp; query opens its own connection on it.
  std::string path;
};

// ---- building ----

TEST_F(FormTest, FieldsFormBandsOfFiveWithTheButtonsBelow) {
  connect_with({"CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, price REAL, date TEXT)"});
  // The INTEGER PRIMARY KEY column id gets no field, which leaves three fields in one band.
  EXPECT_EQ(form().entries.names(), (Names{"name", "price", "date"}));
  EXPECT_EQ(at(0, 0).cget("-text"), "name");
  EXPECT_EQ(at(0, 2).cget("-text"), "date");
  EXPECT_EQ(at(0, 2).cget("-relief"), "ridge");
  EXPECT_EQ(grid_of(field("name").widget), "1,0/1");
  EXPECT_EQ(grid_of(field("date").widget), "1,2/1");
  EXPECT_EQ(grid_of(form().save_button), "2,0/5");
  EXPECT_EQ(grid_of(form().cancel_button), "2,1/5");
  EXPECT_EQ(form().save_button.cget("-text"), "保存");
  EXPECT_EQ(form().cancel_button.cget("-text"), "×・キャンセル");
  EXPECT_EQ(form().scroll_frame.cget("-bg"), "cyan");
  EXPECT_EQ(grid_of(form().canvas), "22,4/5");
  EXPECT_EQ(grid_of(form().vbar), "22,9/1");
  EXPECT_EQ(grid_of(form().hbar), "23,4/5");
  // update() lets geometry settle, so winfo reports real sizes before the scroll region is
  // compared.
  update();
  // The scroll region follows the field frame.
  auto size = [&](const char* what) { return interp->call_str({"winfo", what, form().scroll_frame.path()}); };
  EXPECT_EQ(form().canvas.cget("-scrollregion"), "0 0 " + size("width") + " " + size("height"));
}

TEST_F(FormTest, BandCountFollowsTheNumberOfFields) {
  struct Case {
    int fields;
    std::string last_field;  // grid cell of the last field
    std::string buttons;     // grid row of the buttons
  } cases[] = {{0, "", "2"}, {5, "1,4/1", "4"}, {7, "3,1/1", "4"}, {10, "3,4/1", "6"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    std::string columns = "id INTEGER PRIMARY KEY";
    for (int i = 0; i < c.fields; ++i) columns += ", c" + std::to_string(i) + " TEXT";
    // make_db rebuilds form.db on each pass, so no case sees an earlier case's table.
    connect_with({"CREATE TABLE t(" + columns + ")"});
    ASSERT_EQ(form().entries.size(), static_cast<std::size_t>(c.fields));
    if (c.fields > 0) {
      EXPECT_EQ(grid_of(field("c" + std::to_string(c.fields - 1)).widget), c.last_field);
    }
    EXPECT_EQ(grid_of(form().save_button), c.buttons + ",0/5");
  }
}

TEST_F(FormTest, OneKeyColumnIsLeftOut) {
  struct Case {
    std::string columns;
    Names fields;
  } cases[] = {{"hisid INTEGER, a TEXT, b TEXT", {"a", "b"}},
               {"id INTEGER, hisid INTEGER, a TEXT", {"hisid", "a"}},
               {"ID INTEGER, a TEXT", {"ID", "a"}}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    const std::string table = "t" + std::to_string(++n);
    connect_with({"CREATE TABLE " + table + "(" + c.columns + ")"});
    // A distinct table name in each case checks that the connect selected the newly created table.
    EXPECT_EQ(page().tblname, table);
    EXPECT_EQ(form().entries.names(), c.fields);
  }
}

TEST_F(FormTest, DefaultsComeFromTheNewestRow) {
  // id INT is a plain key, not the ROWID, so the key 1 is the newer row.
  connect_with({"CREATE TABLE t(id INT PRIMARY KEY, name TEXT, price REAL, date TEXT)",
                "INSERT INTO t VALUES (9, 'old', 1.0, '2020-01-01')",
                "INSERT INTO t VALUES (1, NULL, 2.5, '2024-03-05')"});
  EXPECT_EQ(field("name").text(), "");
  EXPECT_EQ(field("price").text(), "2.5");
  // A NULL default shows as empty text, and only the column named date gets a date widget.
  EXPECT_FALSE(field("price").date.has_value());
  EXPECT_TRUE(field("date").date.has_value());
  EXPECT_EQ(field("date").text(), "2024-03-05");
}

TEST_F(FormTest, DateColumnInAnyLetterCaseGetsADateField) {
  for (const std::string column : {"date", "Date", "DATE"}) {
    SCOPED_TRACE(column);
    connect_with({"CREATE TABLE t(id INTEGER PRIMARY KEY, " + column + " TEXT, dated TEXT)",
                  "INSERT INTO t VALUES (1, '2024-3-7', '2024-3-7')"});
    EXPECT_TRUE(field(column).date.has_value());
    // The date field pads the stored 2024-3-7 to 2024-03-07, while the plain column dated shows
    // its stored text unchanged.
    EXPECT_EQ(field(column).text(), "2024-03-07");
    EXPECT_FALSE(field("dated").date.has_value());
    EXPECT_EQ(field("dated").text(), "2024-3-7");
  }
}

TEST_F(FormTest, DateDefaultsThatAreNoDateShowToday) {
  struct Case {
    std::string stored;  // an SQL expression
    // Blank values (NULL, '', 0, X'', all-zero date) fall back to today quietly; malformed text,
    // an impossible day and a number also fall back but print the diagnostic.
    bool diagnostic;
  } cases[] = {{"NULL", false},         {"''", false},          {"0", false},           {"X''", false},
               {"'0000-00-00'", false}, {"'2024/03/05'", true}, {"'2024-02-30'", true}, {"2.5", true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const std::string table = "d" + std::to_string(++n);
    ::testing::internal::CaptureStdout();
    // The date column has no declared type, so each SQL expression keeps its own storage class.
    connect_with({"CREATE TABLE " + table + "(id INTEGER PRIMARY KEY, date)",
                  "INSERT INTO " + table + "(date) VALUES (" + c.stored + ")"});
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(field("date").text(), today());
    // The form is built twice on a connect, so a refused default is told twice.
    const std::string line = "日付設定エラー: ";
    EXPECT_EQ(out.find(line) != std::string::npos, c.diagnostic) << out;
    if (c.diagnostic) {
      // Searching again from one past the first hit proves the line was printed a second time.
      EXPECT_NE(out.find(line, out.find(line) + 1), std::string::npos) << out;
    }
  }
}

TEST_F(FormTest, EmptyTableGivesEmptyFieldsAndToday) {
  connect_with({"CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, date TEXT)"});
  EXPECT_EQ(field("name").text(), "");
  // With no rows, text fields start blank and the date field shows today.
  EXPECT_EQ(field("date").text(), today());
}

TEST_F(FormTest, TableNameRuleKeepsThePreviousForm) {
  connect_with({"CREATE TABLE \"my-table\"(a TEXT)", "CREATE TABLE \"order$\"(a TEXT)", "CREATE TABLE \"\"(a TEXT)",
                "CREATE TABLE 顧客(id INTEGER PRIMARY KEY, 名前 TEXT)"});
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(form().entries.names(), Names{"名前"});
  const tk::Widget frame = form().scroll_frame;
  for (const std::string name : {"my-table", "order$", ""}) {
    SCOPED_TRACE(name);
    dialogs.shown.clear();
    window->tblname = name;
    page().table_new_record();
    EXPECT_EQ(boxes(), Names{"エラー|不正なテーブル名です: " + name});
    // table_new_record copies tblname before it checks the name, so the page keeps the refused
    // name.
    EXPECT_EQ(page().tblname, name);
    EXPECT_TRUE(frame.exists());
    // The same frame path still existing proves the previous form was neither destroyed nor
    // rebuilt.
    EXPECT_EQ(form().scroll_frame.path(), frame.path());
    EXPECT_EQ(form().entries.names(), Names{"名前"});
  }
}

TEST_F(FormTest, FailingDefaultsQueryLeavesAnEmptyFrame) {
  connect_with(
      {"CREATE TABLE w(k TEXT PRIMARY KEY, v TEXT) WITHOUT ROWID", "CREATE TABLE t(id INTEGER PRIMARY KEY, a TEXT)"});
  const tk::Widget old_frame = form().scroll_frame;
  window->tblname = "w";
  // The throw comes after destroy_field_frame and create_area, so the old frame is gone, the new
  // one is empty, and entries still list the previous table's field.
  EXPECT_THROW(page().table_new_record(), db::OperationalError);
  EXPECT_FALSE(old_frame.exists());
  EXPECT_TRUE(form().scroll_frame.exists());
  EXPECT_TRUE(form().scroll_frame.children().empty());
  EXPECT_EQ(form().entries.names(), Names{"a"});
}

// ---- saving ----

TEST_F(FormTest, SavingStripsUnicodeBlanksAndLeavesBlankFieldsOut) {
  // note blank after stripping is left out, so its DEFAULT applies; n's ' 12 ' is stripped and
  // INTEGER affinity stores 12, while the untyped raw keeps the text '12'.
  connect_with({"CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, note TEXT DEFAULT 'dflt', n INTEGER, raw)"});
  type("name", " \u3000Bob\t\u3000");
  type("note", "\u3000 \u3000");
  type("n", " 12 ");
  type("raw", "12");
  dialogs.shown.clear();
  invoke(form().save_button);
  EXPECT_EQ(boxes(), Names{"成功|データが保存されました。"});
  // Values travel as text; the declared type decides how they are stored.
  EXPECT_EQ(query("SELECT name, note, n, typeof(n), raw, typeof(raw) FROM t"),
            Names{"('Bob', 'dflt', 12, 'integer', '12', 'text')"});
}

TEST_F(FormTest, EveryFieldBlankIsRefusedWithoutReload) {
  connect_with(
      {"CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, date TEXT)", "INSERT INTO t VALUES (1, 'a', '2024-01-02')"});
  type("name", "  ");
  type("date", "\u3000");
  // Text typed into the preview shows whether a reload (which clears text8) took place.
  page().text8.call({"insert", "end", "typed"});
  dialogs.shown.clear();
  invoke(form().save_button);
  EXPECT_EQ(boxes(), Names{"エラー|少なくとも1つのフィールドに入力してください。"});
  EXPECT_EQ(query("SELECT count(*) FROM t"), Names{"(1,)"});
  EXPECT_NE(page().text_contents(page().text8).find("typed"), std::string::npos);
}

TEST_F(FormTest, OnlyKeyColumnMeansNothingToSave) {
  connect_with({"CREATE TABLE t(id INTEGER PRIMARY KEY)"});
  EXPECT_TRUE(form().entries.empty());
  // With no fields at all, the save is refused just as for all-blank fields.
  invoke(form().save_button);
  EXPECT_EQ(boxes(), Names{"エラー|少なくとも1つのフィールドに入力してください。"});
}

TEST_F(FormTest, ConstraintViolationIsReportedAndEverythingReloaded) {
  // name is left blank and so left out of the insert, which makes its NOT NULL constraint fail.
  connect_with({"CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT NOT NULL, note TEXT)"});
  type("note", "n1");
  page().text8.call({"insert", "end", "typed"});
  const std::string old_frame = form().scroll_frame.path();
  dialogs.shown.clear();
  ::testing::internal::CaptureStdout();
  invoke(form().save_button);
  // The failing save prints this line to stdout.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "None\n");
  EXPECT_EQ(boxes(), Names{"データベースエラー|SQLiteエラー: \nNOT NULL constraint failed: t.name"});
  EXPECT_EQ(query("SELECT count(*) FROM t"), Names{"(0,)"});
  // Only nothing_filled skips the reload, so after a database error text8 is cleared, the frame is
  // rebuilt and note falls back to blank in the still-empty table.
  EXPECT_EQ(page().text_contents(page().text8), "");
  EXPECT_NE(form().scroll_frame.path(), old_frame);
  EXPECT_EQ(field("note").text(), "");
}

TEST_F(FormTest, SavedValuesBecomeTheNewDefaults) {
  connect_with({"CREATE TABLE 顧客(id INTEGER PRIMARY KEY, 名前 TEXT, price REAL, date TEXT)",
                "INSERT INTO 顧客 VALUES (1, '古い', 1.0, '2020-01-01')"});
  type("名前", "新しい");
  type("price", "3");
  type("date", "2024-03-05");
  invoke(form().save_button);
  EXPECT_EQ(query("SELECT * FROM 顧客 ORDER BY id"),
            (Names{"(1, '古い', 1.0, '2020-01-01')", "(2, '新しい', 3.0, '2024-03-05')"}));
  EXPECT_EQ(field("名前").text(), "新しい");
  // The REAL column stores the typed 3 as 3.0, and the reload shows it as the newest row's
  // default.
  EXPECT_EQ(field("price").text(), "3.0");
  EXPECT_EQ(field("date").text(), "2024-03-05");
  // The preview lists the newest row first.
  EXPECT_EQ(page().text_contents(page().text8), "(2, '新しい', 3.0, '2024-03-05')\n(1, '古い', 1.0, '2020-01-01')\n");
}

TEST_F(FormTest, SaveGoesToTheTableNamedWhenPressed) {
  connect_with({"CREATE TABLE a(id INTEGER PRIMARY KEY, v TEXT)", "CREATE TABLE b(id INTEGER PRIMARY KEY, v TEXT)"});
  type("v", "x");
  page().tblname = "a";
  // btn_save uses page().tblname as it stands when pressed, so the row goes to a although the form
  // was built for b.
  invoke(form().save_button);
  EXPECT_EQ(query("SELECT (SELECT count(*) FROM a), (SELECT count(*) FROM b)"), Names{"(1, 0)"});
  // The reload follows the list's selection again.
  EXPECT_EQ(page().tblname, "b");
}

TEST_F(FormTest, CancelThenSelectingBringsTheFormBack) {
  connect_with({"CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT)", "INSERT INTO t VALUES (1, 'a')"});
  const tk::Widget frame = form().scroll_frame;
  invoke(form().cancel_button);
  EXPECT_FALSE(frame.exists());
  // Cancel removes only the field frame; the canvas and its scrollbars stay for the next build.
  EXPECT_TRUE(form().canvas.exists());
  EXPECT_TRUE(form().vbar.exists());
  EXPECT_TRUE(boxes().empty());

  page().lstb.call({"selection", "set", 0});
  // Selecting index 0 and sending <<ListboxSelect>> rebuilds the form with t's row as defaults.
  interp->call({"event", "generate", page().lstb.path(), "<<ListboxSelect>>"});
  EXPECT_TRUE(form().scroll_frame.exists());
  EXPECT_EQ(field("name").text(), "a");
}


// ---- defaults too long to show ----

class HugeDefaultTest : public FormTest {
 protected:
  // A table whose newest row holds a 1 MiB text (three bytes a character,
  // with a NUL inside) in `note`.
  void SetUp() override {
    FormTest::SetUp();
    // 349525 characters, one a NUL byte and the rest three bytes each: 349524·3 + 1 = 1048573
    // bytes.
    for (int i = 0; i < 1024 * 1024 / 3; ++i) huge += i == 100 ? std::string(1, '\0') : std::string("あ");
    const std::string file = make_db("form.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, note TEXT)"});
    {
      db::Connection c(file);
      // A bound parameter stores the value byte for byte, NUL included.
      c.execute("INSERT INTO t(name, note) VALUES ('n', ?)", {huge});
      c.commit();
    }
    dialogs.paths.push_back(file);
    invoke(page().btn1);
    // path is set only after the connect, for query and notes_equal_to.
    path = file;
    ASSERT_TRUE(page().form) << "no form was built";
  }
  // The stored notes in ROWID order, checked byte for byte.
  std::vector<bool> notes_equal_to(const std::string& expected) {
    std::vector<bool> out;
    db::Connection c(path);
    for (const db::Row& r : c.execute("SELECT note FROM t ORDER BY id").fetchall())
      out.push_back(std::get<std::string>(r[0]) == expected);
    return out;
  }
  std::string huge;
};

TEST_F(HugeDefaultTest, TheFieldShowsTheStartWithAMarker) {
  const std::string shown = field("note").entry.call_str({"get"});
  const std::string marker = " …（省略: 残り ";
  const std::size_t at = shown.find(marker);
  ASSERT_NE(at, std::string::npos);
  EXPECT_LE(at, pages::kFieldTextLimit);
  EXPECT_EQ(huge.compare(0, at, shown, 0, at), 0);
  // The marker ends with the count of bytes left out, huge.size() minus the shown prefix length.
  EXPECT_EQ(shown.substr(at), marker + std::to_string(huge.size() - at) + " バイト）");
}

TEST_F(HugeDefaultTest, AnUntouchedFieldSavesTheWholeValue) {
  invoke(form().save_button);
  EXPECT_EQ(boxes(), Names{"成功|データが保存されました。"});
  // Both rows match the full value, so an unchanged field saves the stored default and not its
  // shortened display.
  EXPECT_EQ(notes_equal_to(huge), (std::vector<bool>{true, true}));
}

TEST_F(HugeDefaultTest, AnEditedFieldSavesWhatItShows) {
  // Typing after the marker keeps the shown start: that text is stored.
  const std::string shown = field("note").entry.call_str({"get"});
  field("note").entry.call({"insert", "end", "!"});
  invoke(form().save_button);
  EXPECT_EQ(notes_equal_to(huge), (std::vector<bool>{true, false}));
  // The second row holds the displayed start, the marker text and the "!", and no longer the full
  // value.
  EXPECT_EQ(notes_equal_to(shown + "!"), (std::vector<bool>{false, true}));
}

}  // namespace
