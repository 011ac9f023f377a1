// Runs a real Tk for the widget cases: start it under an X server (xvfb-run -a).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tk/interp.h"
#include "tk/widget.h"

namespace {

int registered(tk::Interp& interp) {
  return std::stoi(interp.call_str({"llength", interp.call({"info", "commands", "::brisa::*"})}));
}

bool exists(tk::Interp& interp, const std::string& cmd) { return !interp.call_str({"info", "commands", cmd}).empty(); }

TEST(Commands, ClearAndDestructionDeleteTheSetsCommands) {
  tk::Interp interp;
  const int before = registered(interp);
  std::string kept;
  {
    tk::Commands set(interp);
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) names.push_back(set.add([](const std::vector<tk::Obj>&) {}));
    EXPECT_EQ(registered(interp), before + 3);
    EXPECT_EQ(set.size(), 3u);
    set.clear();
    EXPECT_EQ(registered(interp), before);
    for (const std::string& n : names) EXPECT_FALSE(exists(interp, n));
    kept = set.add([](const std::vector<tk::Obj>&) {});
    EXPECT_TRUE(exists(interp, kept));
  }
  EXPECT_FALSE(exists(interp, kept));
  EXPECT_EQ(registered(interp), before);
}

// Tcl owns the handler: deleting the command frees what it holds.
TEST(Commands, DeletingTheCommandFreesItsHandler) {
  tk::Interp interp;
  auto state = std::make_shared<int>(7);
  std::weak_ptr<int> weak = state;
  tk::Commands set(interp);
  std::string name = set.add([state](const std::vector<tk::Obj>&) {});
  state.reset();
  EXPECT_FALSE(weak.expired());
  interp.call({"rename", name, ""});
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(set.size(), 0u);
  set.clear();  // skips the command Tcl deleted first
}

// The handler deletes its own command, then goes on using what it holds:
// it must still be there until the call returns (run this under ASan).
TEST(Commands, HandlerThatDeletesItsOwnCommandRunsToItsEnd) {
  tk::Interp interp;
  auto set = std::make_unique<tk::Commands>(interp);
  std::vector<std::string> log;
  std::string name = set->add_with_result(
      [&set, &log, words = std::vector<std::string>(100, "held by the handler")](const std::vector<tk::Obj>&) {
        set.reset();
        log.push_back(words.back());
        return tk::Obj::text(words.front());
      });
  EXPECT_EQ(interp.call_str({name}), "held by the handler");
  EXPECT_EQ(log, std::vector<std::string>{"held by the handler"});
  EXPECT_FALSE(exists(interp, name));
}

TEST(Commands, ASetThatOutlivesItsInterpreterDoesNothing) {
  auto interp = std::make_unique<tk::Interp>();
  tk::Commands set(*interp);
  auto state = std::make_shared<int>(1);
  std::weak_ptr<int> weak = state;
  set.add([state](const std::vector<tk::Obj>&) {});
  state.reset();
  interp.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(set.size(), 0u);
  set.clear();
}

class WidgetCommands : public ::testing::Test {
 protected:
  void SetUp() override { interp.load_tk(); }
  tk::Interp interp;
  tk::Widget root{&interp, "."};
};

// A widget's set goes with the widget, after its on_destroy ran while the
// commands still existed; a child's destruction leaves a toplevel's set.
TEST_F(WidgetCommands, DestroyingTheWidgetDeletesItsCommands) {
  const int before = registered(interp);
  tk::Widget top = tk::Widget::create(root, "toplevel");
  tk::Widget child = tk::Widget::create(top, "button");
  std::string cmd;
  bool existed_in_on_destroy = false;
  tk::commands_for(top, [&] { existed_in_on_destroy = exists(interp, cmd); });
  cmd = tk::commands_for(top)->add([](const std::vector<tk::Obj>&) {});
  child.configure({"-command", cmd});
  EXPECT_EQ(registered(interp), before + 3);  // two sets' <Destroy> handlers and cmd
  child.destroy();
  EXPECT_TRUE(exists(interp, cmd));
  top.destroy();
  EXPECT_TRUE(existed_in_on_destroy);
  EXPECT_FALSE(exists(interp, cmd));
  EXPECT_EQ(registered(interp), before);
}

// A button's command destroys the button, and with it the command, then
// goes on using what it holds (run this under ASan).
TEST_F(WidgetCommands, HandlerThatDestroysItsOwnWidgetRunsToItsEnd) {
  const int before = registered(interp);
  tk::Widget button = tk::Widget::create(root, "button");
  std::vector<std::string> log;
  std::string cmd = tk::commands_for(button)->add(
      [&log, button, words = std::vector<std::string>(100, "still here")](const std::vector<tk::Obj>&) {
        button.destroy();
        log.push_back(words.back() + " after " + (button.exists() ? "nothing" : "the destroy"));
      });
  button.configure({"-command", cmd});
  interp.call({button.path_obj(), "invoke"});
  EXPECT_EQ(log, std::vector<std::string>{"still here after the destroy"});
  EXPECT_FALSE(exists(interp, cmd));
  EXPECT_EQ(registered(interp), before);
}

}  // namespace
