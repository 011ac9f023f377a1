#include "tk/interp.h"

#include <tcl.h>
#include <tk.h>

#include <iostream>

namespace tk {

struct Interp::Callback {
  Interp* owner;
  std::string name;
  Handler handler;
};

namespace {

// The boundary between Tcl and C++: no exception crosses it.  A failure is
// reported and the command returns normally, so the event loop goes on.
int dispatch(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  auto* cb = static_cast<Interp::Callback*>(data);
  try {
    std::vector<Obj> args;
    args.reserve(objc > 0 ? objc - 1 : 0);
    for (int i = 1; i < objc; ++i) args.emplace_back(objv[i]);
    Obj result = cb->handler(args);
    Tcl_SetObjResult(interp, result.get());
  } catch (const std::exception& e) {
    cb->owner->report(cb->name + ": " + e.what());
    Tcl_ResetResult(interp);
  } catch (...) {
    cb->owner->report(cb->name + ": unknown failure");
    Tcl_ResetResult(interp);
  }
  return TCL_OK;
}

std::string result_text(Tcl_Interp* interp) { return Tcl_GetStringResult(interp); }

}  // namespace

Interp::Interp() {
  static bool initialised = false;
  if (!initialised) {
    Tcl_FindExecutable(nullptr);
    initialised = true;
  }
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
}

Interp::~Interp() {
  Tcl_Preserve(interp_);
  Tcl_DeleteInterp(interp_);
  Tcl_Release(interp_);
}

void Interp::load_tk() {
  if (Tk_Init(interp_) != TCL_OK) throw TclError("Tk_Init: " + result_text(interp_));
}

Obj Interp::call(const std::vector<Arg>& argv) {
  std::vector<Obj> objs;
  objs.reserve(argv.size());
  for (const Arg& a : argv) objs.push_back(a.obj());
  return call_objs(objs);
}

Obj Interp::call_objs(const std::vector<Obj>& argv) {
  std::vector<Tcl_Obj*> raw;
  raw.reserve(argv.size());
  for (const Obj& o : argv) raw.push_back(o.get());
  if (Tcl_EvalObjv(interp_, static_cast<int>(raw.size()), raw.data(), TCL_EVAL_GLOBAL) != TCL_OK)
    throw TclError(result_text(interp_));
  return Obj(Tcl_GetObjResult(interp_));
}

std::string Interp::register_callback(std::string name, Handler handler) {
  auto cb = std::make_unique<Callback>(Callback{this, name, std::move(handler)});
  Tcl_CreateObjCommand(interp_, name.c_str(), dispatch, cb.get(), nullptr);
  callbacks_.push_back(std::move(cb));
  return name;
}

std::string Interp::command(Action action) {
  return command_with_result([action = std::move(action)](const std::vector<Obj>& args) {
    action(args);
    return Obj();
  });
}

std::string Interp::command_with_result(Handler handler) {
  return register_callback("::brisa::cb" + std::to_string(++next_id_), std::move(handler));
}

void Interp::define(const std::string& name, Handler handler) { register_callback(name, std::move(handler)); }

std::vector<Obj> Interp::split(const Obj& list) {
  int n = 0;
  Tcl_Obj** items = nullptr;
  if (Tcl_ListObjGetElements(interp_, list.get(), &n, &items) != TCL_OK) throw TclError(result_text(interp_));
  return std::vector<Obj>(items, items + n);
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

}  // namespace tk
