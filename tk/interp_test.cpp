#include "tk/interp.h"
#include "tk/tk_dialogs.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Interp, CallPassesArgumentsUnchanged) {
  tk::Interp interp;
  // Data with Tcl syntax in it must arrive as one word, untouched.
  std::string nasty = "a [exit 3] {b} $x \"q\" \\ ;";
  EXPECT_EQ(interp.call_str({"set", "v", nasty}), nasty);
  EXPECT_EQ(interp.call_str({"string", "length", "顧客"}), "2");
  EXPECT_EQ(interp.call_str({"llength", std::vector<std::string>{"a b", "", "c"}}), "3");
}

TEST(Interp, FailingCommandThrowsWithTheMessage) {
  tk::Interp interp;
  try {
    interp.call({"nosuchcommand"});
    FAIL();
  } catch (const tk::TclError& e) {
    EXPECT_NE(std::string(e.what()).find("invalid command name"), std::string::npos);
  }
}

TEST(Interp, HandlerExceptionStopsAtTheBoundary) {
  tk::Interp interp;
  std::vector<std::string> reported;
  interp.set_reporter([&](const std::string& d) { reported.push_back(d); });
  int calls = 0;
  std::string cmd = interp.command([&](const std::vector<tk::Obj>& args) {
    ++calls;
    if (args.size() == 1 && args[0].str() == "boom") throw std::runtime_error("kaboom");
  });
  EXPECT_NO_THROW(interp.call({cmd, "boom"}));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("kaboom"), std::string::npos);
  EXPECT_NO_THROW(interp.call({cmd, "fine"}));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(reported.size(), 1u);
}

TEST(Interp, HandlerResultReturnsToTcl) {
  tk::Interp interp;
  std::string cmd = interp.command_with_result(
      [](const std::vector<tk::Obj>& args) { return tk::Obj::text(args.at(0).str() + "!"); });
  EXPECT_EQ(interp.call_str({cmd, "hi"}), "hi!");
}

// The string form of a list is Tcl's own, whatever the names hold.
TEST(Obj, ListFormIsTclsOwn) {
  tk::Interp interp;
  struct Case {
    std::vector<std::string> names;
    std::string text;
  } cases[] = {
      {{"id", "name", "date"}, "id name date"},
      {{"first name", "x"}, "{first name} x"},
      {{"", "a"}, "{} a"},
      {{"#a", "#b"}, "{#a} #b"},
      {{"a{b"}, "a\\{b"},
      {{"顧客"}, "顧客"},
  };
  for (const Case& c : cases) EXPECT_EQ(tk::Obj::list(c.names).str(), c.text);
  for (const Case& c : cases) {
    std::vector<tk::Obj> back = interp.split(tk::Obj::text(c.text));
    ASSERT_EQ(back.size(), c.names.size());
    for (std::size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i].str(), c.names[i]);
  }
}

}  // namespace

namespace {

// Tk's own dialogs take their button texts from the message catalogue.
TEST(JapaneseDialogTexts, StandardDialogsSpeakJapanese) {
  tk::Interp interp;
  interp.call({"package", "require", "msgcat"});
  tk::install_japanese_dialog_texts(interp);
  auto mc = [&](const std::string& key) {
    return interp.call_str({"namespace", "eval", "::tk", std::vector<std::string>{"::msgcat::mc", key}});
  };
  EXPECT_EQ(mc("&Yes"), "はい(&Y)");
  EXPECT_EQ(mc("&Cancel"), "キャンセル(&C)");
  EXPECT_EQ(mc("File &name:"), "ファイル名(&N):");
  EXPECT_EQ(mc("&OK"), "OK");
}

}  // namespace
