#include "app/startup.h"

#include <exception>
#include <iostream>

#include "app/fonts.h"
#include "app/myadmin.h"
#include "platform/platform.h"
#include "tk/interp.h"
#include "tk/tk_dialogs.h"

namespace app {

void set_library_environment() {
  std::string dir = platform::executable_dir();
  platform::set_env("TCL_LIBRARY", platform::join_path(dir, "tcl"));
  platform::set_env("TK_LIBRARY", platform::join_path(dir, "tk"));
}

int run(const std::function<void(tk::Interp&, Myadmin&)>& before_loop) {
  try {
    set_library_environment();
    tk::Interp interp;
    // Tk names the application and the window's class after argv0 ("brisa",
    // "Brisa"), so that desktops group and label the window as this program.
    interp.call({"set", "argv0", "brisa"});
    interp.load_tk();
    configure_toolkit_fonts(interp);
    tk::TkDialogs dialogs(interp);
    Myadmin window(interp, dialogs, program_pages());
    interp.call({"wm", "title", ".", "データベース操作 Brisa"});
    interp.call({"wm", "geometry", ".", "1280x730+100+85"});
    if (before_loop) before_loop(interp, window);
    interp.main_loop();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "start-up failed: " << e.what() << std::endl;
    return 1;
  }
}

}  // namespace app
