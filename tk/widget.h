// A handle on one Tk widget: its path name and the interpreter it lives in.
// Thin on purpose: widget commands are called by name, as Tk documents them,
// e.g. w.call({"insert", 0, "text"}) runs `$w insert 0 text`.
#pragma once

#include <string>
#include <vector>

#include "tk/interp.h"

namespace tk {

class Widget {
 public:
  Widget() = default;
  Widget(Interp* interp, std::string path) : interp_(interp), path_(std::move(path)) {}

  // Creates a new widget of the given Tk class command ("button", "ttk::treeview",
  // ...) as a child of parent, with a generated unique name and the options.
  static Widget create(const Widget& parent, const std::string& type, const std::vector<Arg>& options = {});
  // The same with a chosen child name (the path is parent.name).
  static Widget create_named(const Widget& parent, const std::string& type, const std::string& name,
                             const std::vector<Arg>& options = {});

  Interp& interp() const { return *interp_; }
  const std::string& path() const { return path_; }
  bool valid() const { return interp_ != nullptr; }

  // Runs a subcommand of the widget: `$path args...`.
  Obj call(const std::vector<Arg>& args) const;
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
  Interp* interp_ = nullptr;
  std::string path_;
};

}  // namespace tk
