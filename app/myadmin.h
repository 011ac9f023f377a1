// The root window: owns the container with the three stacked pages and the
// selection state through which the pages cooperate.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/page.h"
#include "tk/dialogs.h"
#include "tk/widget.h"

namespace pages {
class StartPage;
class PageOne;
class PageTwo;
}  // namespace pages

namespace app {

class Myadmin {
 public:
  // Builds the container and the pages in the interpreter's main window
  // (Tk must be loaded) and leaves StartPage in front.
  Myadmin(tk::Interp& interp, tk::Dialogs& dialogs);
  ~Myadmin();

  // Full path of the connected database file; "" until one is connected.
  std::string pathfile;
  // Name of the selected table; "" until one is selected.
  std::string tblname;
  // The pages under their class names.
  std::map<std::string, Page*> frames;

  // Raises the named page above its siblings; refreshes nothing.
  void show_frame(const std::string& page_name);
  // Makes the event loop return; nothing is destroyed first.
  void quit();
  // The name of the page last raised by show_frame.
  const std::string& page_in_front() const { return front_; }

  tk::Interp& interp() const { return interp_; }
  tk::Dialogs& dialogs() const { return dialogs_; }
  const tk::Widget& root() const { return root_; }
  const tk::Widget& container() const { return container_; }

  pages::StartPage& start_page() const;
  pages::PageOne& page_one() const;
  pages::PageTwo& page_two() const;

 private:
  tk::Interp& interp_;
  tk::Dialogs& dialogs_;
  tk::Widget root_;
  tk::Widget container_;
  std::vector<std::unique_ptr<Page>> pages_;
  std::string front_;
};

}  // namespace app
