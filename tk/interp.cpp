#include "tk/interp.h"

#include <tcl.h>
#include <tk.h>

#include <iostream>

#include "tk/internal.h"

namespace tk {

struct Interp::Callback {
  Handler handler;
  Tcl_Command token = nullptr;
  bool registered = true;  // false once Tcl deleted the command
};

namespace {

// What Tcl keeps as a command's client data: one owning reference.
using Holder = std::shared_ptr<Interp::Callback>;

// The boundary between Tcl and C++: no exception crosses it.  A failure
// becomes the command's error, with the exception's message as its result.
// The callback is held for the length of the call, so a handler may delete
// its own command (by destroying the widgets its owner built).
int dispatch(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  const Holder keep = *static_cast<Holder*>(data);
  std::string failure;
  try {
    std::vector<Obj> args;
    args.reserve(objc > 0 ? objc - 1 : 0);
    for (int i = 1; i < objc; ++i) args.emplace_back(objv[i]);
    Obj result = keep->handler(args);
    Tcl_SetObjResult(interp, result.get());
    return TCL_OK;
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown failure";
  }
  Tcl_SetObjResult(interp, Obj::text(failure).get());
  return TCL_ERROR;
}

// Tcl deleted the command: drop its reference to the handler.
void forget(ClientData data) {
  Holder* holder = static_cast<Holder*>(data);
  (*holder)->registered = false;
  delete holder;
}

std::string result_text(Tcl_Interp* interp) { return Obj(Tcl_GetObjResult(interp)).str_or_replaced(); }

const char* const kBackgroundErrorCommand = "::brisa::report_background_error";

}  // namespace

void init_tcl_library() {
  static const bool done = [] {
    Tcl_FindExecutable(nullptr);
    return true;
  }();
  (void)done;
}

Tcl_Encoding utf8_encoding() {
  static const Tcl_Encoding encoding = [] {
    init_tcl_library();
    return Tcl_GetEncoding(nullptr, "utf-8");
  }();
  return encoding;
}

Interp::Interp() {
  init_tcl_library();
  // Text reaches the interpreter as UTF-8 whatever LANG says.
  Tcl_SetSystemEncoding(nullptr, "utf-8");
  interp_ = Tcl_CreateInterp();
  if (Tcl_Init(interp_) != TCL_OK) {
    std::string message = result_text(interp_);
    Tcl_DeleteInterp(interp_);
    throw TclError("Tcl_Init: " + message);
  }
  call({"namespace", "eval", "::brisa", ""});
  reporter_ = [](const std::string& d) { std::cerr << "Exception in Tk callback: " << d << std::endl; };
  // Background errors (args: message, options) go to the reporter, never to
  // Tk's error dialog.
  define(kBackgroundErrorCommand, [this](const std::vector<Obj>& args) {
    report(args.empty() ? std::string("unknown failure") : args[0].str_or_replaced());
    return Obj();
  });
  call({"interp", "bgerror", "", kBackgroundErrorCommand});
}

Interp::~Interp() {
  Tcl_Preserve(interp_);
  Tcl_DeleteInterp(interp_);
  Tcl_Release(interp_);
}

void Interp::load_tk() {
  if (Tk_Init(interp_) != TCL_OK) throw TclError("Tk_Init: " + result_text(interp_));
}

namespace {

// A font held open on behalf of the main window.
struct HeldFont {
  Tcl_Obj* name;
  Tk_Font font;
};

// Lets the held font go with the main window, before Tk frees its fonts.
void release_held_font(ClientData data, XEvent* event) {
  if (event->type != DestroyNotify) return;
  auto* held = static_cast<HeldFont*>(data);
  Tk_FreeFont(held->font);
  Tcl_DecrRefCount(held->name);
  delete held;
}

}  // namespace

void Interp::keep_font_open(const std::string& font) {
  Tk_Window main = Tk_MainWindow(interp_);
  if (main == nullptr) throw TclError("keep_font_open: Tk is not loaded");
  const Obj text = Obj::text(font);
  Tcl_Obj* name = text.get();
  Tcl_IncrRefCount(name);
  Tk_Font f = Tk_AllocFontFromObj(interp_, main, name);
  if (f == nullptr) {
    Tcl_DecrRefCount(name);
    throw TclError(result_text(interp_));
  }
  Tk_CreateEventHandler(main, StructureNotifyMask, release_held_font, new HeldFont{name, f});
}

Obj Interp::call(const Arg* argv, std::size_t n) {
  ObjvBuffer objv(n);
  for (std::size_t i = 0; i < n; ++i) objv.data()[i] = argv[i].obj().get();
  return call_objv(objv.data(), n);
}

Obj Interp::call_objs(const std::vector<Obj>& argv) {
  std::vector<Tcl_Obj*> raw;
  raw.reserve(argv.size());
  for (const Obj& o : argv) raw.push_back(o.get());
  return call_objv(raw.data(), raw.size());
}

Obj Interp::call_objv(Tcl_Obj* const* objv, std::size_t n) {
  if (Tcl_EvalObjv(interp_, static_cast<int>(n), objv, TCL_EVAL_GLOBAL) != TCL_OK)
    throw TclError(result_text(interp_));
  return Obj(Tcl_GetObjResult(interp_));
}

std::shared_ptr<Interp::Callback> Interp::register_callback(const std::string& name, Handler handler) {
  auto cb = std::make_shared<Callback>();
  cb->handler = std::move(handler);
  cb->token = Tcl_CreateObjCommand(interp_, name.c_str(), dispatch, new Holder(cb), forget);
  return cb;
}

std::string Interp::fresh_name() { return "::brisa::cb" + std::to_string(++next_id_); }

namespace {

Handler without_result(Action action) {
  return [action = std::move(action)](const std::vector<Obj>& args) {
    action(args);
    return Obj();
  };
}

}  // namespace

std::string Interp::command(Action action) { return command_with_result(without_result(std::move(action))); }

std::string Interp::command_with_result(Handler handler) {
  std::string name = fresh_name();
  register_callback(name, std::move(handler));
  return name;
}

void Interp::define(const std::string& name, Handler handler) { register_callback(name, std::move(handler)); }

std::vector<Obj> Interp::split(const Obj& list) {
  int n = 0;
  Tcl_Obj** items = nullptr;
  if (Tcl_ListObjGetElements(interp_, list.get(), &n, &items) != TCL_OK) throw TclError(result_text(interp_));
  return std::vector<Obj>(items, items + n);
}

std::size_t Interp::list_length(const Obj& list) {
  int n = 0;
  if (Tcl_ListObjLength(interp_, list.get(), &n) != TCL_OK) throw TclError(result_text(interp_));
  return static_cast<std::size_t>(n);
}

void Interp::main_loop() {
  quit_ = false;
  while (!quit_ && Tk_GetNumMainWindows() > 0) Tcl_DoOneEvent(0);
}

void Interp::quit() { quit_ = true; }

void Interp::update() {
  while (Tcl_DoOneEvent(TCL_DONT_WAIT)) {
  }
}

void Interp::set_reporter(Reporter reporter) { reporter_ = std::move(reporter); }

void Interp::report(const std::string& description) { reporter_(description); }

std::string Commands::add(Action action) { return add_with_result(without_result(std::move(action))); }

std::string Commands::add_with_result(Handler handler) {
  std::string name = interp_->fresh_name();
  made_.push_back(interp_->register_callback(name, std::move(handler)));
  return name;
}

void Commands::clear() {
  // Taken out first: deleting a command may free handlers whose state
  // clears other sets, or this one again.
  std::vector<std::weak_ptr<Interp::Callback>> made;
  made.swap(made_);
  for (const auto& weak : made) {
    if (auto cb = weak.lock(); cb && cb->registered) Tcl_DeleteCommandFromToken(interp_->interp_, cb->token);
  }
}

std::size_t Commands::size() const {
  std::size_t n = 0;
  for (const auto& weak : made_)
    if (auto cb = weak.lock(); cb && cb->registered) ++n;
  return n;
}

}  // namespace tk
