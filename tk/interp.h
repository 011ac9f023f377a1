// The one owner of the Tcl interpreter with Tk loaded.
//
// Every call into Tcl goes through call(): an argument vector handed to
// Tcl_EvalObjv, never a script pasted together from data.  C++ handlers are
// registered as Tcl commands; an exception thrown by a handler stops at that
// boundary, is reported (standard error by default) and the event loop goes on.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tk/obj.h"

struct Tcl_Interp;

namespace tk {

// A Tcl command failed; what() is the interpreter's result text.
class TclError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A C++ handler behind a Tcl command.  args holds the words after the
// command name.  The returned value becomes the command's result.
using Handler = std::function<Obj(const std::vector<Obj>& args)>;
// A handler whose result nobody uses (button commands, bindings).
using Action = std::function<void(const std::vector<Obj>& args)>;

class Interp {
 public:
  // Creates the interpreter, sets Tcl's system encoding to UTF-8 and runs
  // Tcl_Init.  Tk is not loaded until load_tk().  Throws TclError.
  Interp();
  ~Interp();
  Interp(const Interp&) = delete;
  Interp& operator=(const Interp&) = delete;

  // Loads Tk into the interpreter, which creates the main window ".".
  void load_tk();

  // Runs one command given as an argument vector; returns its result.
  // Throws TclError with the interpreter's message when the command fails.
  Obj call(const std::vector<Arg>& argv);
  Obj call_objs(const std::vector<Obj>& argv);
  std::string call_str(const std::vector<Arg>& argv) { return call(argv).str(); }

  // Registers a handler under a fresh, unique command name and returns it,
  // ready to be used as a -command option or binding script.
  std::string command(Action action);
  std::string command_with_result(Handler handler);
  // Registers a handler under the given name.
  void define(const std::string& name, Handler handler);

  // The elements of a Tcl list value.  Throws TclError on a malformed list.
  std::vector<Obj> split(const Obj& list);

  // Runs the event loop until quit() is called or the main window is gone.
  void main_loop();
  // Makes main_loop() return after the event in hand; destroys nothing.
  void quit();
  // Handles every pending event and idle task without waiting (for tests).
  void update();

  // Where a failure that reached a handler boundary is reported.  The
  // default writes it to standard error.
  using Reporter = std::function<void(const std::string& description)>;
  void set_reporter(Reporter reporter);
  void report(const std::string& description);

 struct Callback;  // one registered handler; internal to interp.cpp

 private:
  std::string register_callback(std::string name, Handler handler);

  Tcl_Interp* interp_;
  std::vector<std::unique_ptr<Callback>> callbacks_;
  Reporter reporter_;
  unsigned long next_id_ = 0;
  bool quit_ = false;
};

}  // namespace tk
