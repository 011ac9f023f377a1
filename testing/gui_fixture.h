// A real Tk main window (under Xvfb in CI) with the program's root window
// built in it, the scripted dialogs, and the failures that reached a
// handler boundary collected instead of printed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/myadmin.h"
#include "pages/columns/page_one.h"
#include "pages/records/page_two.h"
#include "pages/start/start_page.h"
#include "testing/recording_dialogs.h"
#include "testing/temp_dir.h"
#include "tk/interp.h"

namespace testing_support {

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs a Tcl command (e.g. a button's -command) as the event loop would.
  void invoke(const tk::Widget& button);
  // Handles pending events and idle work.
  void update() { interp->update(); }
  // The message boxes shown so far, as "title|text" lines.
  std::vector<std::string> boxes() const;
  // Creates the database file `name` in the test folder anew by running
  // `statements` on it, and returns its path.
  std::string make_db(const std::string& name, const std::vector<std::string>& statements) const;

  // The program's pages.
  pages::StartPage& start_page() const;
  pages::PageOne& page_one() const;
  pages::PageTwo& page_two() const;
  // The class name of the page that Tk stacks on top of the container.
  std::string front_page() const;

  std::unique_ptr<tk::Interp> interp;
  RecordingDialogs dialogs;
  std::unique_ptr<app::Myadmin> window;
  std::vector<std::string> failures;  // reported at a handler boundary
  TempDir dir;
};

}  // namespace testing_support
