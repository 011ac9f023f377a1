#include "pages/records/page_two.h"

#include "app/error_popup.h"
#include "app/myadmin.h"
#include "app/top_panel.h"

namespace pages {

PageTwo::PageTwo(const tk::Widget& parent, app::Myadmin& controller)
    : app::Page(parent, controller), search_var("::brisa::search_var") {
  interp().call({"set", search_var, ""});
}

void PageTwo::update_pathfile() {
  destroy_children();
  dbfile = controller.pathfile;
  tblname = controller.tblname;
  app::build_top_panel(*this, false);
  if (tblname.empty()) {
    app::show_custom_error(frame(), controller);
    return;
  }
}

}  // namespace pages
