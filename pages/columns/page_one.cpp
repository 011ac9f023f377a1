#include "pages/columns/page_one.h"

#include "app/error_popup.h"
#include "app/myadmin.h"
#include "app/top_panel.h"

namespace pages {

PageOne::PageOne(const tk::Widget& parent, app::Myadmin& controller) : app::Page(parent, controller) {}

void PageOne::update_pathfile() {
  dbfile = controller.pathfile;
  tblname = controller.tblname;
  destroy_children();
  app::build_top_panel(*this, false);
  if (tblname.empty()) {
    app::show_custom_error(frame(), controller);
    return;
  }
}

}  // namespace pages
