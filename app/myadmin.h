// The root window: owns the container with the stacked pages and the
// selection state through which the pages cooperate.  It knows its pages
// only as pages::Page; the concrete ones are handed to it at start-up.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pages/common/controller.h"
#include "pages/common/page.h"
#include "tk/dialogs.h"
#include "tk/widget.h"

namespace app {

// Makes one page as a child of the container, with the root window as its
// controller.
using PageMaker = std::function<std::unique_ptr<pages::Page>(const tk::Widget& parent, pages::Controller&)>;

class Myadmin : public pages::Controller {
 public:
  // Builds the container in the interpreter's main window (Tk must be
  // loaded), then each page in the given order, registered under its name
  // and stacked in one grid cell, and leaves the first page in front.
  Myadmin(tk::Interp& interp, tk::Dialogs& dialogs,
          const std::vector<std::pair<std::string, PageMaker>>& pages);
  ~Myadmin() override;

  void show_frame(const std::string& page_name) override;
  void quit() override;
  tk::Interp& interp() const override { return interp_; }
  tk::Dialogs& dialogs() const override { return dialogs_; }

  const tk::Widget& root() const { return root_; }
  const tk::Widget& container() const { return container_; }

 private:
  tk::Interp& interp_;
  tk::Dialogs& dialogs_;
  tk::Widget root_;
  tk::Widget container_;
  std::vector<std::unique_ptr<pages::Page>> pages_;
};

// The program's three pages, in the order they are built: StartPage,
// PageOne, PageTwo.
std::vector<std::pair<std::string, PageMaker>> program_pages();

}  // namespace app
