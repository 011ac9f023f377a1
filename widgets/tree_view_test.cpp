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

}  // namespace
}  // namespace widgets
