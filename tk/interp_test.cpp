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

// A handler that throws makes its command fail with the exception's
// message; nothing is reported for a call the program made itself, and the
// command keeps working.
TEST(Interp, FailingHandlerFailsItsCommandWithTheMessage) {
  tk::Interp interp;
  std::vector<std::string> reported;
  interp.set_reporter([&](const std::string& d) { reported.push_back(d); });
  int calls = 0;
  std::string cmd = interp.command([&](const std::vector<tk::Obj>& args) {
    ++calls;
    if (args.size() == 1 && args[0].str() == "boom") throw std::runtime_error("kaboom");
  });
  try {
    interp.call({cmd, "boom"});
    FAIL();
  } catch (const tk::TclError& e) {
    EXPECT_EQ(std::string(e.what()), "kaboom");
  }
  EXPECT_EQ(interp.call_str({"catch", std::vector<std::string>{cmd, "boom"}, "msg"}), "1");
  EXPECT_EQ(interp.call_str({"set", "msg"}), "kaboom");
  EXPECT_NO_THROW(interp.call({cmd, "fine"}));
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(reported.empty());
}

// Failures in `after` scripts and bindings go to the reporter once each,
// with the handler's own message, also when the failing handler was called
// by another one that let the failure through; Tk's error dialog never shows.
TEST(Interp, BackgroundErrorsReachTheReporterOnce) {
  tk::Interp interp;
  interp.load_tk();
  std::vector<std::string> reported;
  interp.set_reporter([&](const std::string& d) { reported.push_back(d); });
  std::string inner = interp.command([](const std::vector<tk::Obj>&) { throw std::runtime_error("inner failure"); });
  bool outer_went_on = false;
  std::string outer = interp.command([&](const std::vector<tk::Obj>&) {
    interp.call({inner});
    outer_went_on = true;
  });
  interp.call({"after", 0, inner});
  interp.call({"after", 0, outer});
  interp.call({"frame", ".f", "-width", 20, "-height", 20});
  interp.call({"pack", ".f"});
  interp.call({"update"});
  interp.call({"bind", ".f", "<<Boom>>", outer});
  interp.call({"event", "generate", ".f", "<<Boom>>"});
  interp.call({"after", 20, std::vector<std::string>{"set", "::done", "1"}});
  interp.call({"vwait", "::done"});
  interp.update();  // background errors run at idle time
  EXPECT_EQ(reported, (std::vector<std::string>{"inner failure", "inner failure", "inner failure"}));
  EXPECT_FALSE(outer_went_on);
  EXPECT_EQ(interp.call_str({"winfo", "exists", ".bgerrorDialog"}), "0");
}

// By default the failure is written to standard error.
TEST(Interp, DefaultReporterWritesToStandardError) {
  tk::Interp interp;
  std::string bad = interp.command([](const std::vector<tk::Obj>&) { throw std::runtime_error("to stderr"); });
  ::testing::internal::CaptureStderr();
  interp.call({"after", 0, bad});
  interp.call({"after", 10, std::vector<std::string>{"set", "::done", "1"}});
  interp.call({"vwait", "::done"});
  interp.update();  // the background error runs at idle time
  // Other libraries may write their own warnings there too.
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Exception in Tk callback: to stderr\n"), std::string::npos) << err;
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

// The real dialogs put those texts in place themselves before their first
// box opens: a yes/no box from a fresh interpreter says "はい" and "いいえ".
TEST(JapaneseDialogTexts, TheFirstRealBoxAlreadySpeaksJapanese) {
  tk::Interp interp;
  interp.load_tk();
  tk::TkDialogs dialogs(interp);
  const std::string body =
      "set w .__tk__messagebox\n"
      "if {![winfo exists $w.yes] || ![winfo ismapped $w]} { after 50 ::answer_box; return }\n"
      "set ::texts [list [$w.yes cget -text] [$w.no cget -text]]\n"
      "$w.yes invoke\n";
  interp.call({"proc", "::answer_box", "", body});
  interp.call({"after", 50, "::answer_box"});
  EXPECT_TRUE(dialogs.message(tk::MessageKind::yes_no, "確認", "続けますか？"));
  const std::vector<tk::Obj> texts = interp.split(interp.call({"set", "::texts"}));
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].str().rfind("はい", 0), 0u) << texts[0].str();
  EXPECT_EQ(texts[1].str().rfind("いいえ", 0), 0u) << texts[1].str();
}

}  // namespace

namespace {

// Holding a font needs Tk; once it is loaded a held font still
// follows its named font's configuration, and the main window goes with
// the font held (the sanitizer build checks that it is freed once).
TEST(Interp, HeldFontFollowsItsConfigurationAndGoesWithTheWindow) {
  tk::Interp interp;
  EXPECT_THROW(interp.keep_font_open("TkDefaultFont"), tk::TclError);
  interp.load_tk();
  interp.keep_font_open("TkDefaultFont");
  interp.call({"pack", interp.call({"label", ".l", "-text", "対象DB"})});
  interp.call({"font", "configure", "TkDefaultFont", "-size", 20});
  EXPECT_EQ(interp.call_str({"font", "actual", "TkDefaultFont", "-size"}), "20");
  EXPECT_EQ(interp.call_str({".l", "cget", "-font"}), "TkDefaultFont");
  interp.call({"destroy", "."});
  interp.update();
}


}  // namespace
