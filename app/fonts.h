// The toolkit's own font sizes, set once at start-up.
#pragma once

#include "tk/interp.h"

namespace app {

// Sets the toolkit's own fonts to the sizes the window's fixed 1280x730
// layout was made for: 96 pixels to the inch and 9-point text, whatever
// resolution the X server reports.  Without it the page's rows do not fit.
// TkDefaultFont is then kept open for the life of the main window, so that
// it is opened from fontconfig once.
void configure_toolkit_fonts(tk::Interp& interp);

}  // namespace app
