/*
 * Tests for the root window and for the whole program. The GuiTest cases check the following: the
 * three pages stacked in one grid cell, how a page follows the window's size, the top panel's
 * buttons, navigation with and without a table, and a throwing handler that is recorded in
 * failures while the window keeps working. The Program cases run app::run in a freshly started
 * child through run_program. Each hook checks the window before the event loop, then schedules a
 * quit or a destroy with "after" so that main_loop returns and the child exits with status 0.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "pages/common/error_popup.h"
#include "app/myadmin.h"
#include "db/connection.h"
#include "app/startup.h"
#include "pages/common/top_panel.h"
#include "pages/columns/page_one.h"
#include "pages/records/page_two.h"
#include "pages/start/start_page.h"
#include "testing/gui_fixture.h"

namespace {

using testing_support::GuiTest;

// Assumes the top panel is the page's first child. at(0) throws std::out_of_range when the page
// has no children, as with PageOne and PageTwo before navigation.
std::vector<tk::Widget> top_panel_widgets(const pages::Page& page) {
  return page.frame().children().at(0).children();
}

// Runs the whole program in a child process; the hook drives it.  Returns
// the child's exit status.  The child is this test binary started afresh
// for the one running test, so that it shares no X connection with the
// fixtures that ran before in this process (Tk would reuse theirs).
int run_program(void (*hook)(tk::Interp&, app::Myadmin&)) {
  const char* const kChildMark = "BRISA_TEST_PROGRAM_CHILD";
  // The child reaches this line because the filter reruns only this test. It calls app::run with
  // the hook wrapped, since run takes a std::function. It leaves through _exit with run's status,
  // skipping gtest's teardown and atexit handlers.
  if (std::getenv(kChildMark) != nullptr) _exit(app::run([hook](tk::Interp& i, app::Myadmin& w) { hook(i, w); }));
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // For example "--gtest_filter=Program.ClosingTheWindowEndsWithStatusZero".
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  pid_t pid = fork();
  if (pid == 0) {
    setenv(kChildMark, "1", 1);
    // Re-executes this same binary through /proc/self/exe, which is Linux-specific. If execl
    // fails, _exit(127) makes the parent see a non-zero status.
    execl("/proc/self/exe", "app_test", filter.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = -1;
  waitpid(pid, &status, 0);
  // A child killed by a signal yields -1, so that case also fails the status check.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every page must report row 0 and sticky nesw. PageOne and PageTwo are built only when navigated
// to, so at start their frames are empty.
TEST_F(GuiTest, StartsWithThreeStackedPagesAndStartPageInFront) {
  EXPECT_EQ(window->pathfile, "");
  EXPECT_EQ(window->tblname, "");
  ASSERT_EQ(window->frames.size(), 3u);
  for (const char* name : {"StartPage", "PageOne", "PageTwo"}) {
    tk::Widget f = window->frames.at(name)->frame();
    std::string info = interp->call_str({"grid", "info", f.path()});
    EXPECT_NE(info.find("-row 0"), std::string::npos) << info;
    EXPECT_NE(info.find("-sticky nesw"), std::string::npos) << info;
  }
  EXPECT_TRUE(page_one().frame().children().empty());
  EXPECT_TRUE(page_two().frame().children().empty());
}

// The root and container both give weight 1 to row and column 0, and each page is sticky nsew. So
// the page frame takes the whole 1000x600.
TEST_F(GuiTest, ResizingTheWindowResizesThePage) {
  interp->call({"wm", "geometry", ".", "1000x600"});
  update();
  tk::Widget f = start_page().frame();
  EXPECT_EQ(interp->call_str({"winfo", "width", f.path()}), "1000");
  EXPECT_EQ(interp->call_str({"winfo", "height", f.path()}), "600");
}

// StartPage's panel has six widgets: the title label, four buttons and the maker label. Index 4 is
// the red "終了". PageOne's panel, rebuilt by update_pathfile, has five, with no maker label.
TEST_F(GuiTest, TopPanelHasItsButtonsAndOnlyStartPageHasTheMakerLabel) {
  std::vector<tk::Widget> start = top_panel_widgets(start_page());
  ASSERT_EQ(start.size(), 6u);
  std::vector<std::string> texts;
  for (const tk::Widget& w : start) texts.push_back(w.cget("-text"));
  EXPECT_EQ(texts, (std::vector<std::string>{"トップパネル", "db設定", "オペレーション", "検索・抽出・並び替え",
                                             "終了", "BY TOLVANEK"}));
  EXPECT_EQ(start[4].cget("-bg"), "red");
  EXPECT_EQ(start[4].cget("-width"), "10");

  window->tblname = "t";
  page_one().update_pathfile();
  std::vector<tk::Widget> one = top_panel_widgets(page_one());
  ASSERT_EQ(one.size(), 5u);
  EXPECT_EQ(one[4].cget("-text"), "終了");
}

// Button 2 raises PageOne, but with no table it holds only its panel and a grabbed, undecorated
// popup. The popup is centred at 420x200: on a 1920x1080 screen that is +750+440 (960-210,
// 540-100).
TEST_F(GuiTest, NavigationWithoutATableShowsThePopupAndLeadsBack) {
  std::vector<tk::Widget> panel = top_panel_widgets(start_page());
  invoke(panel[2]);  // オペレーション
  update();
  EXPECT_EQ(front_page(), "PageOne");
  // Only the top panel and the popup (a toplevel child of the page).
  std::vector<tk::Widget> kids = page_one().frame().children();
  ASSERT_EQ(kids.size(), 2u);
  tk::Widget popup = kids[1];
  EXPECT_EQ(interp->call_str({"winfo", "class", popup.path()}), "Toplevel");
  EXPECT_EQ(interp->call_str({"wm", "overrideredirect", popup.path()}), "1");
  EXPECT_EQ(interp->call_str({"grab", "current"}), popup.path());
  int sw = std::stoi(interp->call_str({"winfo", "screenwidth", popup.path()}));
  int sh = std::stoi(interp->call_str({"winfo", "screenheight", popup.path()}));
  std::string geometry = "420x200+" + std::to_string(sw / 2 - 210) + "+" + std::to_string(sh / 2 - 100);
  EXPECT_EQ(interp->call_str({"wm", "geometry", popup.path()}), geometry);

  // The popup's one button: back to StartPage, popup gone, grab released.
  tk::Widget frame = popup.children().at(0);
  std::vector<tk::Widget> parts = frame.children();
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].cget("-text"), "⚠ エラー");
  EXPECT_EQ(parts[1].cget("-text"), "DBファイルまたはテーブルが未設定です。");
  tk::Widget back = parts[2].children().at(0);
  EXPECT_EQ(back.cget("-text"), "StartPage に戻る");
  invoke(back);
  update();
  EXPECT_FALSE(popup.exists());
  EXPECT_EQ(front_page(), "StartPage");
  EXPECT_EQ(interp->call_str({"grab", "current"}), "");
  // After the popup is destroyed only the top panel remains.
  EXPECT_EQ(page_one().frame().children().size(), 1u);
}

// Each press rebuilds PageTwo's panel under a new widget path and destroys the old one. Nothing
// may reach the fixture's failures along the way.
TEST_F(GuiTest, NavigationRebuildsTheTargetPageEachTime) {
  window->pathfile = make_db("nav.db", {"CREATE TABLE t(a)"});
  window->tblname = "t";
  std::vector<tk::Widget> panel = top_panel_widgets(start_page());
  invoke(panel[3]);  // 検索・抽出・並び替え
  EXPECT_EQ(front_page(), "PageTwo");
  std::string first_panel = page_two().frame().children().at(0).path();
  invoke(top_panel_widgets(page_two())[3]);
  EXPECT_EQ(front_page(), "PageTwo");
  std::string second_panel = page_two().frame().children().at(0).path();
  EXPECT_NE(first_panel, second_panel);
  EXPECT_FALSE(tk::Widget(interp.get(), first_panel).exists());
  invoke(top_panel_widgets(page_two())[1]);  // db設定
  EXPECT_EQ(front_page(), "StartPage");
  EXPECT_TRUE(failures.empty());
}

// A page whose rebuild fails is not raised, and the window keeps working.
TEST_F(GuiTest, FailingHandlerLeavesTheWindowWorking) {
  std::string bad = interp->command([](const std::vector<tk::Obj>&) { throw std::runtime_error("broken handler"); });
  tk::Widget b = tk::Widget::create(window->root(), "button", {"-command", bad});
  invoke(b);
  // The fixture records the handler's exception message in failures instead of letting it escape
  // the event handling.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("broken handler"), std::string::npos);
  // The next event is handled normally.
  window->tblname = "t";
  invoke(top_panel_widgets(start_page())[2]);
  EXPECT_EQ(front_page(), "PageOne");
  EXPECT_EQ(failures.size(), 1u);
}

// update() first, so that wm reports the applied title and geometry. _exit(7) fails the test with
// a distinct status. The quit button (index 4 of the panel) is invoked 50 ms into main_loop.
TEST(Program, OpensTheTitledWindowAndQuitEndsWithStatusZero) {
  int status = run_program([](tk::Interp& interp, app::Myadmin& w) {
    interp.update();
    bool ok = interp.call_str({"wm", "title", "."}) == "データベース操作 Brisa" &&
              interp.call_str({"wm", "geometry", "."}) == "1280x730+100+85";
    if (!ok) _exit(7);
    // StartPage frame, first child (top panel), fifth widget: "終了".
    std::string quit = w.frames.at("StartPage")->frame().children().at(0).children().at(4).path();
    interp.call({"after", 50, std::vector<std::string>{quit, "invoke"}});
  });
  EXPECT_EQ(status, 0);
}

TEST(Program, TheApplicationAndItsWindowClassAreNamedAfterTheProgram) {
  int status = run_program([](tk::Interp& interp, app::Myadmin&) {
    interp.update();
    // Another copy on the same display would be "brisa #2".
    if (interp.call_str({"winfo", "class", "."}) != "Brisa") _exit(7);
    // A prefix check, so "brisa #2" also passes.
    if (interp.call_str({"tk", "appname"}).rfind("brisa", 0) != 0) _exit(8);
    interp.call({"after", 50, std::vector<std::string>{"destroy", "."}});
  });
  EXPECT_EQ(status, 0);
}

TEST(Program, ClosingTheWindowEndsWithStatusZero) {
  int status = run_program([](tk::Interp& interp, app::Myadmin&) {
    // Destroying "." ends main_loop, and run then returns 0.
    interp.call({"after", 50, std::vector<std::string>{"destroy", "."}});
  });
  EXPECT_EQ(status, 0);
}

TEST(Program, QuitFromTheOtherPagesEndsWithStatusZero) {
  // Static so that the captureless lambda, which must convert to a function pointer, can name it.
  // The re-executed child runs these lines again and makes its own folder and file before
  // run_program takes the child branch.
  static testing_support::TempDir dir;
  db::Connection(dir.file("quit.db")).execute("CREATE TABLE t(a)");
  int status = run_program([](tk::Interp& interp, app::Myadmin& w) {
    w.pathfile = dir.file("quit.db");
    w.tblname = "t";
    // Raises and builds PageTwo before the loop, so its panel's quit button exists at index 4.
    pages::go_to_page_two(w);
    std::string quit = w.frames.at("PageTwo")->frame().children().at(0).children().at(4).path();
    interp.call({"after", 50, std::vector<std::string>{quit, "invoke"}});
  });
  EXPECT_EQ(status, 0);
}

TEST(Startup, PointsTheToolkitAtTheFoldersBesideTheExecutable) {
  // Shows that an inherited value is replaced, not kept.
  setenv("TCL_LIBRARY", "/elsewhere", 1);
  app::set_library_environment();
  std::string tcl = std::getenv("TCL_LIBRARY");
  std::string tk = std::getenv("TK_LIBRARY");
  EXPECT_EQ(tcl.substr(tcl.size() - 4), "/tcl");
  EXPECT_EQ(tk.substr(tk.size() - 3), "/tk");
  // Missing folders: Tcl and Tk fall back to the system's libraries.
  tk::Interp interp;
  // The tcl and tk folders beside the test binary are absent, so loading Tk relies on the system's
  // libraries.
  EXPECT_NO_THROW(interp.load_tk());
}

}  // namespace
