/*
 * Checks the form's pure rules case by case, then drives the record browser's variant of the form
 * against a small table in the fixture's directory. Each GUI test builds the fields with fill,
 * inspects them and any captured standard output, calls save or invokes the buttons, and compares
 * the table's rows and the boxes shown.
 */
#include "pages/new_record_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"
#include "testing/gui_fixture.h"
#include "text/value_forms.h"

namespace {

using pages::FormHost;
using Names = std::vector<std::string>;

// What each host makes of a date column's stored value: a date, today
// without a word (nothing), or a refusal.
TEST(NewRecordFormRules, DateDefaultsDifferByHost) {
  const std::string today = widgets::format_ymd(widgets::today());
  struct Case {
    db::Value stored;
    std::string start_page;  // date shown, "" for today silently, "!" for a refusal
    std::string record_window;
  } cases[] = {
      {db::Null{}, "", ""},
      {std::string(""), "", ""},
      {std::string("2024-03-05"), "2024-03-05", "2024-03-05"},
      {std::string("2024-3-5"), "2024-03-05", "2024-03-05"},
      {std::string("0000-00-00"), today, "!"},
      {std::string("2024/03/05"), "!", "!"},
      {std::string("2024-02-30"), "!", "!"},
      {std::string(" 2024-03-05"), "!", "!"},
      {std::int64_t{0}, "", "!"},
      {0.0, "", "!"},
      {db::Blob{""}, "", "!"},
      {std::int64_t{20240305}, "!", "!"},
      {2.5, "!", "!"},
      {db::Blob{"2024-03-05"}, "!", "!"},
  };
  for (const Case& c : cases) {
    // Failures are labelled with the literal form of the stored value, since the same loop body
    // runs for every case.
    SCOPED_TRACE(text::literal_form(c.stored));
    // Each stored value is checked under both hosts, so one row of the table states how the two
    // hosts differ for it.
    for (auto [host, want] :
         {std::pair{FormHost::start_page, c.start_page}, {FormHost::record_window, c.record_window}}) {
      const pages::DateDefault d = pages::date_default(c.stored, host);
      if (want == "!") {
        EXPECT_FALSE(d.date.has_value());
        EXPECT_FALSE(d.error.empty());
      } else {
        // A missing date compares as "", so the "today silently" expectation is met only when no
        // date and no error come back.
        EXPECT_EQ(d.date ? widgets::format_ymd(*d.date) : "", want);
        EXPECT_EQ(d.error, "");
      }
    }
  }
}

// A single trailing line feed passes but two do not, and full-width letters and digits count as
// word characters while the ideographic space does not.
TEST(NewRecordFormRules, TableNamesAreWordsOfAnyScript) {
  struct Case {
    std::string name;
    bool ok;
  } cases[] = {{"顧客", true},      {"abc_1", true}, {"ＡＢＣ１", true},  {"order", true},   {"abc\n", true},
               {"", false},         {"\n", false},   {"my-table", false}, {"order$", false}, {"a b", false},
               {"a\u3000b", false}, {"a\"b", false}, {"abc\n\n", false}};
  for (const Case& c : cases) EXPECT_EQ(pages::is_form_table_name(c.name), c.ok) << c.name;
}

TEST(NewRecordFormRules, InsertNamesAreQuotedIdentifiers) {
  // The embedded double quote in the table name comes out doubled inside the quoted identifier;
  // the other names are quoted unchanged.
  EXPECT_EQ(pages::insert_statement("a\"b", {"x", "y z", "顧客"}),
            "INSERT INTO \"a\"\"b\" (\"x\", \"y z\", \"顧客\") VALUES (?, ?, ?)");
}

// The record browser's variant, hosted in a toplevel as its window does.
class NewRecordFormTest : public testing_support::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    path = dir.file("r.db");
    db::Connection c(path);
    // The column is named "ID" in capitals, so leaving it out of the save depends on the
    // lower-cased comparison, and "a" is NOT NULL so that blanking its field makes the insert
    // fail.
    c.execute("CREATE TABLE t(ID INTEGER, a TEXT NOT NULL, date TEXT)");
    // The stored "0000-00-00" is refused by the record window, so its date field keeps today's
    // date and a line is printed.
    c.execute("INSERT INTO t VALUES (5, 'x', '0000-00-00')");
    c.commit();
    top = tk::Widget::create(window->root(), "toplevel");
    form = std::make_unique<pages::NewRecordForm>(
        *interp, dialogs, FormHost::record_window, [this] { ++saves; }, [this] { top.destroy(); });
    form->create_area(top, top);
    form->canvas.pack({"-side", "left", "-fill", "both", "-expand", 1});
  }
  void build() {
    db::Connection c(path);
    form->fill(c, "t");
  }
  Names rows() {
    db::Connection c(path);
    Names out;
    // Ordering by rowid makes back() the newest row, the one a successful save inserted.
    for (const db::Row& r : c.execute("SELECT * FROM t ORDER BY rowid").fetchall()) out.push_back(text::printed_row(r));
    return out;
  }

  std::string path;
  tk::Widget top;
  std::unique_ptr<pages::NewRecordForm> form;
  int saves = 0;
};

TEST_F(NewRecordFormTest, RecordWindowShowsButNeverSavesAnIdField) {
  ::testing::internal::CaptureStdout();
  build();
  const std::string out = ::testing::internal::GetCapturedStdout();
  // rfind at position 0 checks that the output starts with the refused-date prefix.
  EXPECT_EQ(out.rfind("日付の設定に失敗: ", 0), 0u) << out;
  EXPECT_EQ(form->entries.names(), (Names{"ID", "a", "date"}));
  EXPECT_EQ(form->entries.find("ID")->text(), "5");

  EXPECT_EQ(form->save(path, "t"), pages::NewRecordForm::SaveResult::saved);
  // ID is stored as NULL because its field is never saved, even though it shows 5.
  EXPECT_EQ(rows().back(), "(None, 'x', '" + widgets::format_ymd(widgets::today()) + "')");
  EXPECT_EQ(boxes(), Names{"成功|データが保存されました。"});
}

TEST_F(NewRecordFormTest, SaveOutcomesAndTheHostsButtons) {
  build();
  const pages::FormField& a = *form->entries.find("a");
  // With the ID field left out and "a" blanked, only the date is inserted, which fails the NOT
  // NULL constraint.
  a.entry.call({"delete", 0, "end"});
  EXPECT_EQ(form->save(path, "t"), pages::NewRecordForm::SaveResult::failed);
  EXPECT_EQ(boxes().back(), "データベースエラー|SQLiteエラー: \nNOT NULL constraint failed: t.a");
  EXPECT_EQ(rows().size(), 1u);

  // Invoking the buttons runs the host's callbacks directly, so saves counts invocations, not
  // inserted rows.
  interp->call({form->save_button.path(), "invoke"});
  EXPECT_EQ(saves, 1);
  interp->call({form->cancel_button.path(), "invoke"});
  EXPECT_FALSE(top.exists());
}

}  // namespace
