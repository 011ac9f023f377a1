#include "app/fonts.h"

namespace app {

void configure_toolkit_fonts(tk::Interp& interp) {
  interp.call({"tk", "scaling", 96.0 / 72.0});
  for (const char* name : {"TkDefaultFont", "TkTextFont", "TkMenuFont", "TkHeadingFont", "TkTooltipFont"})
    interp.call({"font", "configure", name, "-size", 9});
  interp.call({"font", "configure", "TkFixedFont", "-size", 9});
  // The default of labels and buttons: the first page's title label drops
  // it for its own font before any other widget has taken it.
  interp.keep_font_open("TkDefaultFont");
}

}  // namespace app
