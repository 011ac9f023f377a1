/*
 * Tests TreeView against a live Tk interpreter. It checks that cell texts full of Tcl
 * metacharacters survive a round trip and that column options land on the numbered columns. It
 * also checks that ids and reordering hold and that each append costs exactly one Tcl command.
 */
#include "widgets/tree_view.h"

#include <gtest/gtest.h>

#include "tk/interp.h"

namespace widgets {
namespace {

class TreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override { interp.load_tk(); }
  tk::Interp interp;
  tk::Widget root{&interp, "."};
};

TEST_F(TreeViewTest, CellTextsComeBackUnchanged) {
  TreeView tree(root, {"-show", "headings"});
  // The name -b looks like an option and c d holds a blank. Because set_columns addresses columns
  // by number, #2 must carry the heading -b.
  tree.set_columns({"a", "-b", "c d"}, {"", "", ""}, 140, "w");
  const std::vector<std::string> cells = {"", "{ brace", "back\\slash\nline \"q\" $x [y]"};
  const std::string id = tree.append(cells);
  EXPECT_EQ(tree.values(id), cells);
  EXPECT_EQ(tree.widget().call_str({"heading", "#2", "-text"}), "-b");
  EXPECT_EQ(tree.widget().call_str({"column", "#3", "-width"}), "140");
  EXPECT_EQ(tree.widget().call_str({"column", "#3", "-anchor"}), "w");
}

TEST_F(TreeViewTest, ItemsKeepTheirIdsAndReorderInOneCall) {
  TreeView tree(root, {});
  tree.set_columns({"x"}, {}, 100, "w");
  tree.append({"1"}, "r1");
  tree.append({"2"}, "r2");
  tree.append({"3"}, "r3");
  tree.reorder({"r3", "r1", "r2"});
  EXPECT_EQ(tree.items(), (std::vector<std::string>{"r3", "r1", "r2"}));
  tree.clear();
  EXPECT_TRUE(tree.items().empty());
}

// A refill of N rows runs N commands: the inserts and nothing else.
TEST_F(TreeViewTest, AppendRunsOneCommand) {
  TreeView tree(root, {});
  tree.set_columns({"x", "y"}, {}, 100, "w");
  tree.append({"warm", "up"});
  auto count = [&] { return std::stoi(interp.call_str({"info", "cmdcount"})); };
  const int first = count();
  // idle is what one count() call adds to cmdcount. The final count() adds it once more, hence 200
  // + idle for 200 appends.
  const int idle = count() - first;  // what the counting itself costs
  const int before = count();
  for (int i = 0; i < 100; ++i) tree.append({std::to_string(i), "顧客 {" + std::to_string(i)}, "r" + std::to_string(i));
  for (int i = 0; i < 100; ++i) tree.append({std::to_string(i), "𠮷"});
  EXPECT_EQ(count() - before, 200 + idle);
  EXPECT_EQ(tree.values("r42"), (std::vector<std::string>{"42", "顧客 {42"}));
  // One warm-up row plus 200 appended rows.
  EXPECT_EQ(tree.items().size(), 201u);
}

}  // namespace
}  // namespace widgets
