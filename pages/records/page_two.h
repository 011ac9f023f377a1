// The record browser page: built anew from the shared selection each time
// the user navigates to it.
#pragma once

#include <string>

#include "pages/common/page.h"

namespace pages {

class PageTwo : public Page {
 public:
  // Builds no widgets; keeps the keyword variable across rebuilds.
  PageTwo(const tk::Widget& parent, Controller& controller);

  // Destroys the page's widgets, copies the selection and builds the top
  // panel; with no table selected it opens the error popup and stops.
  void update_pathfile() override;

  std::string dbfile;
  std::string tblname;
  // Name of the Tcl variable behind the keyword entry.
  std::string search_var;
};

}  // namespace pages
