// Sorting the shown rows by a heading, and the newest-rows view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/records/records_fixture.h"

namespace {

using testing_support::RecordsTest;
using Names = std::vector<std::string>;

class SortTest : public RecordsTest {
 protected:
  // A table t(k, v) whose rows go in with these k values, so that the tree
  // shows them last first; v numbers the rows in insertion order.
  void load(const std::vector<std::string>& keys) {
    std::vector<std::string> s = {"CREATE TABLE t(k, v)"};
    for (std::size_t i = 0; i < keys.size(); ++i)
      s.push_back("INSERT INTO t VALUES (" + keys[i] + ", " + std::to_string(i) + ")");
    select("s.db", s);
    navigate();
  }
};

TEST_F(SortTest, NumericAndTextOrdersStableInBothDirections) {
  struct Case {
    std::vector<std::string> keys;  // SQL literals
    Names ascending, descending;    // column k after the first and the second click
  } cases[] = {
      {{"10", "9", "100"}, {"9", "10", "100"}, {"100", "10", "9"}},
      {{"10", "NULL", "9", "100"}, {"10", "100", "9", "None"}, {"None", "9", "100", "10"}},
      {{"'2024-01-05'", "'2023-12-31'", "'2024-01-10'"},
       {"2023-12-31", "2024-01-05", "2024-01-10"},
       {"2024-01-10", "2024-01-05", "2023-12-31"}},
      {{"' 12 '", "'1_000'", "'1e3'", "'５'"}, {"５", " 12 ", "1e3", "1_000"}, {"1e3", "1_000", " 12 ", "５"}},
      {{"'0x10'", "2"}, {"0x10", "2"}, {"2", "0x10"}},
      {{"2.5", "'abc'", "''"}, {"", "2.5", "abc"}, {"abc", "2.5", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.front());
    load(c.keys);
    click_heading(0);
    EXPECT_EQ(column(0), c.ascending);
    click_heading(0);
    EXPECT_EQ(column(0), c.descending);
    click_heading(0);
    EXPECT_EQ(column(0), c.ascending);
  }
}

TEST_F(SortTest, EqualKeysKeepTheirRelativeOrder) {
  load({"1", "2", "1", "2", "1"});  // shown v: 4 3 2 1 0
  click_heading(0);
  EXPECT_EQ(column(1), (Names{"4", "2", "0", "3", "1"}));
  click_heading(0);
  EXPECT_EQ(column(1), (Names{"3", "1", "4", "2", "0"}));
}

TEST_F(SortTest, EachColumnKeepsItsOwnDirectionUntilTheRebuild) {
  load({"3", "1", "2"});  // v 2 1 0 shown
  click_heading(0);        // k ascending
  click_heading(1);        // v ascending
  EXPECT_EQ(column(1), (Names{"0", "1", "2"}));
  click_heading(0);  // k descending now
  EXPECT_EQ(column(0), (Names{"3", "2", "1"}));
  EXPECT_EQ(new_record_state(), "disabled");
  // The flags survive a view change and go with a rebuild.
  page().display_latest_100();
  click_heading(1);
  EXPECT_EQ(column(1), (Names{"2", "1", "0"}));
  navigate();
  click_heading(1);
  EXPECT_EQ(column(1), (Names{"0", "1", "2"}));
  // The sort writes no mark into the headings.
  EXPECT_EQ(page().tree.widget().call_str({"heading", "#2", "-text"}), "v");
}

TEST_F(SortTest, AnEmptyTreeStillTogglesAndDisables) {
  select("e.db", {"CREATE TABLE t(k, v)"});
  navigate();
  click_heading(0);
  EXPECT_EQ(new_record_state(), "disabled");
  EXPECT_TRUE(page().sort_order.at("k"));
}

TEST_F(SortTest, ResetShowsTheNewestRowsAndKeepsTheRememberedSearch) {
  load({"'apple'", "'banana'", "'apricot'"});
  interp->call({"set", page().search_var, "ap"});
  invoke(page().btn_search);
  EXPECT_EQ(column(0), (Names{"apricot", "apple"}));
  click_heading(0);
  invoke(page().btn_reset);
  EXPECT_EQ(column(0), (Names{"apricot", "banana", "apple"}));
  EXPECT_EQ(label_at(1), "現在表示3 件");
  EXPECT_EQ(page().last_filter_type, "search");
  EXPECT_EQ(new_record_state(), "disabled");
}

TEST_F(SortTest, ResetOnADroppedTableChangesNothingVisible) {
  load({"1", "2"});
  db::Connection(path).execute("DROP TABLE t");
  invoke(page().btn_reset);
  EXPECT_EQ(column(0), (Names{"2", "1"}));
  EXPECT_EQ(failures.size(), 1u);
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
