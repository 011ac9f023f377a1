#include "pages/records/page_two.h"

#include "pages/common/error_popup.h"
#include "pages/common/top_panel.h"

namespace pages {

PageTwo::PageTwo(const tk::Widget& parent, Controller& controller)
    : Page(parent, controller), search_var("::brisa::search_var") {
  interp().call({"set", search_var, ""});
}

void PageTwo::update_pathfile() {
  destroy_children();
  dbfile = controller.pathfile;
  tblname = controller.tblname;
  build_top_panel(*this, false);
  if (tblname.empty()) {
    show_custom_error(frame(), controller);
    return;
  }
}

}  // namespace pages
