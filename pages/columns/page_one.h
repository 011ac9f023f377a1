// The column page: built anew from the shared selection each time the user
// navigates to it.
#pragma once

#include <string>

#include "pages/common/page.h"

namespace pages {

class PageOne : public Page {
 public:
  // Builds no widgets: the page is empty until its first rebuild.
  PageOne(const tk::Widget& parent, Controller& controller);

  // Copies the selection, destroys the page's widgets and builds the top
  // panel; with no table selected it opens the error popup and stops.
  void update_pathfile() override;

  std::string dbfile;
  std::string tblname;
};

}  // namespace pages
