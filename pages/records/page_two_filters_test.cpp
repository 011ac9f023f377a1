// The keyword search, the date range and the remembered view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/records/records_fixture.h"
#include "widgets/entry_text.h"

namespace {

using testing_support::RecordsTest;
using Names = std::vector<std::string>;

// Builds a four-row table and drives the search and date widgets.
class FilterTest : public RecordsTest {
 protected:
  void load() {
    // banana has a NULL note and a_c's note holds "%", so the cases cover NULLs and wildcard
    // characters.
    select("f.db", {"CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, note TEXT, date TEXT)",
                    "INSERT INTO t(name, note, date) VALUES ('Apple', '赤い', '2024-01-05'),"
                    " ('banana', NULL, '2024-01-31'), ('a_c', '100%', '2024-02-01'), ('abc', '青い', '2024-02-15')"});
    navigate();
  }
  void search(const std::string& keyword) {
    interp->call({"set", page().search_var, keyword});
    invoke(page().btn_search);
  }
  void range(const std::string& start, const std::string& end) {
    widgets::replace_entry_text(page().start_date->entry(), start);
    widgets::replace_entry_text(page().end_date->entry(), end);
    invoke(page().btn_extract);
  }
  Names names() { return column(1); }
};

// Rows come newest first. "%" matches every row with a non-NULL value in any column, which is all
// four here.
TEST_F(FilterTest, KeywordMatchesAnyColumnWithLikeRules) {
  load();
  struct Case {
    std::string keyword;
    Names names;
  } cases[] = {
      {"apple", {"Apple"}},                            // ASCII case ignored
      {"a_c", {"abc", "a_c"}},                         // "_" is a wildcard
      {"%", {"abc", "a_c", "banana", "Apple"}},        // every row with a value
      {"赤", {"Apple"}},                               // Japanese as it is
      {"2024-01", {"banana", "Apple"}},                // the date column too
      {"  青い ", {"abc"}},                            // the entry's text is stripped
      {"nothing", {}},
  };
  for (const Case& c : cases) {
    search(c.keyword);
    EXPECT_EQ(names(), c.names) << c.keyword;
    EXPECT_EQ(label_at(1), "現在表示" + std::to_string(c.names.size()) + " 件");
  }
  EXPECT_EQ(page().last_filter_type, "search");
  EXPECT_EQ(page().last_filter_value, pages::FilterValue(std::string("nothing")));
  EXPECT_EQ(new_record_state(), "disabled");
  EXPECT_TRUE(boxes().empty());
}

TEST_F(FilterTest, AnEmptyKeywordOnlyTellsTheUser) {
  load();
  // The text holds an ideographic space; stripping leaves it empty, so only the info box appears
  // and the four rows stay.
  search(" \u3000 ");
  EXPECT_EQ(boxes(), (Names{"検索|キーワードを入力してください。"}));
  EXPECT_EQ(shown().size(), 4u);
  EXPECT_EQ(page().last_filter_type, "default");
  EXPECT_EQ(new_record_state(), "disabled");
}

TEST_F(FilterTest, AKeywordOnAVanishedTableIsASearchError) {
  load();
  // With the table gone, the search fails, and the summary shows its error text.
  db::Connection(path).execute("DROP TABLE t");
  search("a");
  ASSERT_FALSE(boxes().empty());
  EXPECT_EQ(boxes().front().rfind("エラー|検索失敗: \n", 0), 0u) << boxes().front();
  EXPECT_EQ(shown().size(), 4u);
  EXPECT_EQ(page().last_filter_type, "default");
  EXPECT_EQ(summary().rfind("エラーが発生しました: ", 0), 0u);
}

// A text that is not UTF-8 fails the read part-way: the rows shown before
// stay, alone, and the view is not remembered.
TEST_F(FilterTest, AReadFailingPartWayLeavesTheTreeAsItWas) {
  load();
  {
    db::Connection c(path);
    // CAST(x'ff' AS TEXT) stores text that is not UTF-8 in the middle row.
    c.execute("INSERT INTO t(name, note) VALUES ('zz1', 'x'), ('zz2', CAST(x'ff' AS TEXT)), ('zz3', 'x')");
    c.commit();
  }
  search("Apple");
  search("zz");
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].rfind("エラー|検索失敗: \n", 0), 0u) << boxes()[0];
  EXPECT_EQ(names(), (Names{"Apple"}));
  EXPECT_EQ(page().last_filter_value, pages::FilterValue(std::string("Apple")));
  EXPECT_EQ(label_at(1), "現在表示1 件");
}

TEST_F(FilterTest, DateRangeIsInclusiveAndRemembered) {
  load();
  range("2024-01-05", "2024-01-31");
  EXPECT_EQ(names(), (Names{"banana", "Apple"}));
  EXPECT_EQ(page().last_filter_type, "date");
  EXPECT_EQ(page().last_filter_value, pages::FilterValue(std::pair<std::string, std::string>("2024-01-05", "2024-01-31")));
  range("2024-02-15", "2024-02-15");
  EXPECT_EQ(names(), (Names{"abc"}));
  // Reversed ends match nothing but are still remembered.
  range("2024-02-15", "2024-01-01");  // reversed: nothing, remembered all the same
  EXPECT_TRUE(names().empty());
  EXPECT_EQ(page().last_filter_value, pages::FilterValue(std::pair<std::string, std::string>("2024-02-15", "2024-01-01")));
  EXPECT_EQ(label_at(1), "現在表示0 件");
  EXPECT_TRUE(boxes().empty());
}

TEST_F(FilterTest, ADateRangeWithoutADateColumnIsAnError) {
  select("nd.db", {"CREATE TABLE t(name TEXT, day TEXT)", "INSERT INTO t VALUES ('date', 'date')"});
  navigate();
  range("2024-01-01", "2024-12-31");
  EXPECT_EQ(boxes(), (Names{"エラー|期間検索失敗: \nno such column: t.date"}));
  EXPECT_EQ(shown().size(), 1u);
  EXPECT_EQ(page().last_filter_type, "default");
}

TEST_F(FilterTest, ACapitalisedDateColumnServesTheRange) {
  // SQLite column names ignore case, so "Date" serves the range.
  select("cd.db", {"CREATE TABLE t(name TEXT, Date TEXT)", "INSERT INTO t VALUES ('x', '2024-03-01'), ('y', '2023-01-01')"});
  navigate();
  range("2024-01-01", "2024-12-31");
  EXPECT_EQ(column(0), (Names{"x"}));
  EXPECT_EQ(summary(), "2 件\n");
}

TEST_F(FilterTest, TheReapplyShowsEachRememberedViewWithFreshData) {
  load();
  auto add_row = [&](const std::string& values) {
    db::Connection c(path);
    c.execute("INSERT INTO t(name, note, date) VALUES " + values);
    c.commit();
  };
  // A keyword search: the remembered keyword, not the entry's text.
  search("ban");
  // The entry text and the reset are ignored by the reapply, which uses the remembered "ban".
  interp->call({"set", page().search_var, "zzz"});
  invoke(page().btn_reset);
  add_row("('bank', NULL, '2024-03-01')");
  page().reapply_last_view();
  EXPECT_EQ(names(), (Names{"bank", "banana"}));
  EXPECT_EQ(summary(), "2024-03: 1 件\n2024-02: 2 件\n2024-01: 2 件\n");
  EXPECT_EQ(label_at(11), "全5 件");

  // A date range: the remembered pair, not the fields.
  range("2024-03-01", "2024-03-31");
  // Changing the field after the search shows the reapply uses the stored pair.
  widgets::replace_entry_text(page().start_date->entry(), "2000-01-01");
  add_row("('cherry', NULL, '2024-03-02')");
  page().reapply_last_view();
  EXPECT_EQ(names(), (Names{"cherry", "bank"}));
  EXPECT_EQ(page().last_filter_type, "date");

  // A month.
  page().last_filter_type = "summary";
  page().last_filter_value = std::string("2024-02");
  page().reapply_last_view();
  EXPECT_EQ(names(), (Names{"a_c", "abc"}));
  EXPECT_EQ(page().last_filter_value, pages::FilterValue(std::string("2024-02")));

  // The newest rows after a rebuild.
  navigate();
  search("a");
  page().last_filter_type = "default";
  page().reapply_last_view();
  // Four rows loaded plus bank and cherry.
  EXPECT_EQ(shown().size(), 6u);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(FilterTest, AKeywordEqualToTheRememberedMonthKeepsTheMonth) {
  load();
  page().last_filter_type = "summary";
  page().last_filter_value = std::string("2024-01");
  search("2024-01");
  EXPECT_EQ(page().last_filter_type, "summary");
}

}  // namespace
