// The band across the top of every page: the title and the four buttons
// that move between the pages and end the program.
#pragma once

#include "pages/common/page.h"
#include "tk/widget.h"

namespace pages {

// Creates and packs the panel as the page's first child and returns its
// frame.  with_maker_label adds "BY TOLVANEK" at the right end (StartPage).
tk::Widget build_top_panel(Page& page, bool with_maker_label);

// The navigation commands behind the panel's buttons.  A page is raised
// only after its rebuild returned normally: a failure propagates and the
// page in front stays in front.
void go_to_start_page(Controller& controller);
void go_to_page_one(Controller& controller);
void go_to_page_two(Controller& controller);

}  // namespace pages
