/*
 * Builds and tears down the GUI test fixture. SetUp creates the interpreter with Tk, installs the
 * Japanese dialog texts and the fonts, sends reported errors into failures, and builds the main
 * window on the recording dialogs at a fixed geometry. The page accessors look pages up by name in
 * the window's frames map.
 */
#include "testing/gui_fixture.h"

#include <cstdio>

#include "app/fonts.h"
#include "db/connection.h"
#include "tk/tk_dialogs.h"

namespace testing_support {

void GuiTest::SetUp() {
  interp = std::make_unique<tk::Interp>();
  interp->load_tk();
  tk::install_japanese_dialog_texts(*interp);
  app::configure_toolkit_fonts(*interp);
  // Reported errors are collected instead of printed, so tests can assert on them.
  interp->set_reporter([this](const std::string& d) { failures.push_back(d); });
  window = std::make_unique<app::Myadmin>(*interp, dialogs, app::program_pages());
  // A fixed size and position keep the layout the same in every run.
  interp->call({"wm", "geometry", ".", "1280x730+100+85"});
  update();
}

void GuiTest::TearDown() {
  // window is reset first: it was built on *interp and must not outlive it.
  window.reset();
  interp.reset();
}

void GuiTest::invoke(const tk::Widget& button) {
  // A failing command reaches the reporter once, as from the event loop's
  // background error handler.
  try {
    interp->call({button.path_obj(), "invoke"});
  } catch (const tk::TclError& e) {
    interp->report(e.what());
  }
}

pages::StartPage& GuiTest::start_page() const {
  // at() throws when no page has that name; static_cast relies on the entry being that page type.
  return static_cast<pages::StartPage&>(*window->frames.at("StartPage"));
}
pages::PageOne& GuiTest::page_one() const { return static_cast<pages::PageOne&>(*window->frames.at("PageOne")); }
pages::PageTwo& GuiTest::page_two() const { return static_cast<pages::PageTwo&>(*window->frames.at("PageTwo")); }

std::string GuiTest::front_page() const {
  // winfo children lists siblings in stacking order, lowest first.
  std::string top;
  // Children come lowest first, so the last match wins, and top ends as the page stacked highest.
  for (const tk::Widget& child : window->container().children()) {
    for (const auto& [name, page] : window->frames)
      if (page->frame().path() == child.path()) top = name;
  }
  return top;
}

std::vector<std::string> GuiTest::boxes() const {
  std::vector<std::string> out;
  for (const Shown& s : dialogs.shown) out.push_back(s.title + "|" + s.text);
  return out;
}

std::string GuiTest::make_db(const std::string& name, const std::vector<std::string>& statements) const {
  const std::string path = dir.file(name);
  // Removing the old file first lets the statements build the database anew; for a missing file,
  // remove simply fails and the result is ignored.
  std::remove(path.c_str());
  db::Connection c(path);
  for (const std::string& s : statements) c.execute(s);
  // The commit makes the file hold the statements' results before the path is handed back.
  c.commit();
  return path;
}

}  // namespace testing_support
