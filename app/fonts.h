// The two fonts every page shares, as Tk font descriptions.
#pragma once

#include <string>
#include <vector>

#include "tk/interp.h"

namespace app {

inline const std::vector<std::string> TITLE_FONT = {"Arial", "16", "bold"};
inline const std::vector<std::string> DEFAULT_FONT = {"Arial", "10"};

// Sets the toolkit's own fonts to the sizes the window's fixed 1280x730
// layout was made for: 96 pixels to the inch and 9-point text, whatever
// resolution the X server reports.  Without it the page's rows do not fit.
void configure_toolkit_fonts(tk::Interp& interp);

}  // namespace app
