// The one owner of the Tcl interpreter with Tk loaded.
//
// Every call into Tcl goes through call(): an argument vector handed to
// Tcl_EvalObjv, never a script pasted together from data.  C++ handlers are
// registered as Tcl commands that Tcl owns: each is freed when its command
// is deleted, and a command deleted while it runs is kept until its call
// returns.  No exception crosses into Tcl: a handler that throws makes its
// command fail (TCL_ERROR with the exception's message), so a failure in a
// binding or a button's command reaches Tcl's background error handler,
// which hands it to the reporter (standard error by default), and the event
// loop goes on.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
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

class Commands;

class Interp {
 public:
  // Creates the interpreter, sets Tcl's system encoding to UTF-8, runs
  // Tcl_Init and makes the reporter Tcl's background error handler.  Tk is
  // not loaded until load_tk().  Throws TclError.
  Interp();
  ~Interp();
  Interp(const Interp&) = delete;
  Interp& operator=(const Interp&) = delete;

  // Loads Tk into the interpreter, which creates the main window ".".
  void load_tk();

  // Keeps the named font open until the main window is destroyed (Tk must
  // be loaded).  Tk closes a font as soon as no widget uses it: a widget
  // given its own -font drops its default font, and without a holder the
  // next widget has that default opened again from fontconfig.
  void keep_font_open(const std::string& font);

  // Runs one command given as an argument vector; returns its result.
  // Throws TclError with the interpreter's message when the command fails.
  Obj call(std::initializer_list<Arg> argv) { return call(argv.begin(), argv.size()); }
  Obj call(const std::vector<Arg>& argv) { return call(argv.data(), argv.size()); }
  Obj call(const Arg* argv, std::size_t n);
  Obj call_objs(const std::vector<Obj>& argv);
  // The same on raw words, for callers that keep their own Tcl objects
  // (widget paths, subcommand names) so that Tcl's cached command lookup
  // is kept from call to call.
  Obj call_objv(Tcl_Obj* const* objv, std::size_t n);
  std::string call_str(std::initializer_list<Arg> argv) { return call(argv).str(); }
  std::string call_str(const std::vector<Arg>& argv) { return call(argv).str(); }

  // Registers a handler under a fresh, unique command name in ::brisa and
  // returns it, ready to be used as a -command option or binding script.
  // The command lives as long as the interpreter: for commands the whole
  // program keeps.  Commands of pages and widgets belong to a tk::Commands.
  std::string command(Action action);
  std::string command_with_result(Handler handler);
  // Registers a handler under the given name, for as long as the interpreter lives.
  void define(const std::string& name, Handler handler);

  // The elements of a Tcl list value.  Throws TclError on a malformed list.
  std::vector<Obj> split(const Obj& list);
  // The number of elements of a Tcl list value, without splitting it into
  // objects.  Throws TclError on a malformed list.
  std::size_t list_length(const Obj& list);

  // Runs the event loop until quit() is called or the main window is gone.
  void main_loop();
  // Makes main_loop() return after the event in hand; destroys nothing.
  void quit();
  // Handles every pending event and idle task without waiting (for tests).
  void update();

  // Where a failure that reached a handler boundary is reported: every
  // background error (a failing binding, button command or `after` script).
  // The default writes it to standard error.
  using Reporter = std::function<void(const std::string& description)>;
  void set_reporter(Reporter reporter);
  void report(const std::string& description);

  struct Callback;  // one registered handler; internal to interp.cpp

 private:
  friend class Commands;
  // Registers `handler` as the command `name`; Tcl holds the returned
  // callback until the command is deleted.
  std::shared_ptr<Callback> register_callback(const std::string& name, Handler handler);
  std::string fresh_name();

  Tcl_Interp* interp_;
  Reporter reporter_;
  unsigned long next_id_ = 0;
  bool quit_ = false;
};

// The commands of one owner (a page's build, a form's build, a widget):
// deleted from the interpreter when the owner clears them or the set is
// destroyed.  Tcl owns each handler; the set only names what it made, so a
// command Tcl deleted first is skipped, and a set that outlives its
// interpreter does nothing.
class Commands {
 public:
  explicit Commands(Interp& interp) : interp_(&interp) {}
  ~Commands() { clear(); }
  Commands(const Commands&) = delete;
  Commands& operator=(const Commands&) = delete;

  // Registers a handler as a fresh command of this set and returns its name.
  std::string add(Action action);
  std::string add_with_result(Handler handler);
  // Deletes every command of the set that still exists.  Safe from inside
  // one of them: the running handler finishes first.
  void clear();
  // How many commands of the set still exist.
  std::size_t size() const;

  Interp& interp() const { return *interp_; }

 private:
  Interp* interp_;
  std::vector<std::weak_ptr<Interp::Callback>> made_;
};

}  // namespace tk
