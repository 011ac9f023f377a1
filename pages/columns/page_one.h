// The column page: built anew from the shared selection each time the user
// navigates to it.
#pragma once

#include <string>

#include "app/page.h"

namespace pages {

class PageOne : public app::Page {
 public:
  // Builds no widgets: the page is empty until its first rebuild.
  PageOne(const tk::Widget& parent, app::Myadmin& controller);

  // Copies the selection, destroys the page's widgets and builds the top
  // panel; with no table selected it opens the error popup and stops.
  void update_pathfile();

  std::string dbfile;
  std::string tblname;
};

}  // namespace pages
