/*
 * Builds one entry for each state and fills it with old text. It then checks that the replacement
 * arrives unchanged, braces and non-ASCII characters included, and that the state stays as
 * configured.
 */
#include "widgets/entry_text.h"

#include <gtest/gtest.h>

#include "tk/interp.h"

namespace widgets {
namespace {

TEST(ReplaceEntryText, WritesEveryStateAndKeepsIt) {
  tk::Interp interp;
  interp.load_tk();
  tk::Widget root(&interp, ".");
  for (const char* state : {"normal", "readonly", "disabled"}) {
    tk::Widget e = tk::Widget::create(root, "entry");
    e.call({"insert", 0, "old text"});
    e.configure({"-state", state});
    replace_entry_text(e, "新しい {値}");
    EXPECT_EQ(e.call_str({"get"}), "新しい {値}") << state;
    EXPECT_EQ(e.cget("-state"), state);
  }
}

}  // namespace
}  // namespace widgets
