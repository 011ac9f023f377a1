#include "app/fonts.h"

namespace app {

void configure_toolkit_fonts(tk::Interp& interp) {
  interp.call({"tk", "scaling", 96.0 / 72.0});
  for (const char* name : {"TkDefaultFont", "TkTextFont", "TkMenuFont", "TkHeadingFont", "TkTooltipFont"})
    interp.call({"font", "configure", name, "-size", 9});
  interp.call({"font", "configure", "TkFixedFont", "-size", 9});
}

}  // namespace app
