// The root window as the pages see it: the shared selection, the pages under
// their class names, and raising one of them.  The pages know nothing of the
// concrete root window; it is handed to them as a Controller.
#pragma once

#include <map>
#include <string>

#include "tk/dialogs.h"
#include "tk/interp.h"

namespace pages {

class Page;

class Controller {
 public:
  virtual ~Controller() = default;

  // Full path of the connected database file; "" until one is connected.
  std::string pathfile;
  // Name of the selected table; "" until one is selected.
  std::string tblname;
  // The pages under their class names ("StartPage", "PageOne", "PageTwo"):
  // the only way one page reaches another.
  std::map<std::string, Page*> frames;

  // Raises the named page above its siblings; refreshes nothing.
  virtual void show_frame(const std::string& page_name) = 0;
  // Makes the event loop return; nothing is destroyed first.
  virtual void quit() = 0;

  virtual tk::Interp& interp() const = 0;
  virtual tk::Dialogs& dialogs() const = 0;
};

}  // namespace pages
