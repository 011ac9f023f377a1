// A handle on one Tk widget: its path name and the interpreter it lives in.
// Thin on purpose: widget commands are called by name, as Tk documents them,
// e.g. w.call({"insert", 0, "text"}) runs `$w insert 0 text`.  The handle
// keeps its path as one Tcl object, so Tcl's lookup of the widget command
// is cached in it from call to call.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tk/interp.h"

namespace tk {

class Widget {
 public:
  Widget() = default;
  Widget(Interp* interp, std::string path) : interp_(interp), path_(std::move(path)), path_obj_(Obj::text(path_)) {}

  // Creates a new widget of the given Tk class command ("button", "ttk::treeview",
  // ...) as a child of parent, with a generated unique name and the options.
  static Widget create(const Widget& parent, const std::string& type, const std::vector<Arg>& options = {});
  // The same with a chosen child name (the path is parent.name).
  static Widget create_named(const Widget& parent, const std::string& type, const std::string& name,
                             const std::vector<Arg>& options = {});

  Interp& interp() const { return *interp_; }
  const std::string& path() const { return path_; }
  // The path as a Tcl object, for argument vectors built by hand.
  const Obj& path_obj() const { return path_obj_; }
  bool valid() const { return interp_ != nullptr; }

  // Runs a subcommand of the widget: `$path args...`.
  Obj call(std::initializer_list<Arg> args) const { return call(args.begin(), args.size()); }
  Obj call(const std::vector<Arg>& args) const { return call(args.data(), args.size()); }
  Obj call(const Arg* args, std::size_t n) const;
  std::string call_str(std::initializer_list<Arg> args) const { return call(args).str(); }
  std::string call_str(const std::vector<Arg>& args) const { return call(args).str(); }

  void configure(const std::vector<Arg>& options) const;
  std::string cget(const std::string& option) const;

  // Geometry managers: `pack $path options...` and so on.
  void pack(const std::vector<Arg>& options = {}) const;
  void grid(const std::vector<Arg>& options = {}) const;
  // `grid info $path` as a flat option/value list turned into text pairs.
  std::vector<std::pair<std::string, std::string>> grid_info() const;

  void bind(const std::string& sequence, const std::string& script) const;
  void destroy() const;
  bool exists() const;
  // Child widget paths in stacking order (`winfo children`).
  std::vector<Widget> children() const;

 private:
  // Runs `head... path args...` (head: the words before the path).
  Obj call_with(std::initializer_list<const char*> head, const Arg* args, std::size_t n) const;

  Interp* interp_ = nullptr;
  std::string path_;
  Obj path_obj_;
};

// A command set that lives as long as the widget `w`: when `w` is
// destroyed, `on_destroy` runs (while the set's commands still exist) and
// then every command of the set is deleted.  Tcl keeps the set until then,
// so the returned handle may be dropped; clearing it early is allowed.
// Binds `w`'s <Destroy> with "+", keeping the bindings already there.
std::shared_ptr<Commands> commands_for(const Widget& w, std::function<void()> on_destroy = {});

}  // namespace tk
