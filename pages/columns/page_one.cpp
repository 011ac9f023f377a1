#include "pages/columns/page_one.h"

#include "pages/common/error_popup.h"
#include "pages/common/top_panel.h"

namespace pages {

PageOne::PageOne(const tk::Widget& parent, Controller& controller) : Page(parent, controller) {}

void PageOne::update_pathfile() {
  dbfile = controller.pathfile;
  tblname = controller.tblname;
  destroy_children();
  build_top_panel(*this, false);
  if (tblname.empty()) {
    show_custom_error(frame(), controller);
    return;
  }
}

}  // namespace pages
