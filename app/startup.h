// The program's entry: prepares the toolkit, builds the root window, runs
// the event loop and says how the process ends.
#pragma once

#include <functional>

#include "tk/interp.h"

namespace app {

class Myadmin;

// Points Tcl and Tk at the script libraries beside the executable ("tcl" and
// "tk"), replacing inherited values.  Tcl and Tk fall back to the system's
// libraries when those folders are missing.
void set_library_environment();

// Runs the whole program and returns the process's exit status: 0 when the
// event loop returned, 1 (after writing the failure to standard error) when
// start-up itself failed.  before_loop, when given, runs right before the
// event loop (a seam for tests that drive the whole program).
int run(const std::function<void(tk::Interp&, Myadmin&)>& before_loop = {});

}  // namespace app
