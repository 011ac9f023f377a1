/*
 * Creates and drives Tk widgets by running Tcl commands that carry each widget's cached path
 * object. create names a child from a process-wide counter, and create_named runs `type path
 * options...` and returns the handle. Subcommands and geometry calls go through call_with, which
 * lays the head words, the path and the arguments into one Tcl_Obj* buffer. commands_for ties a
 * Commands set to the widget's <Destroy> event.
 */
#include "tk/widget.h"

#include <tcl.h>

#include "tk/internal.h"

namespace tk {

namespace {

// A child of the root gets ".name", not "..name": parent "." and "w3" give ".w3", parent ".w3" and
// "entry" give ".w3.entry".
std::string child_path(const Widget& parent, const std::string& name) {
  return parent.path() == "." ? "." + name : parent.path() + "." + name;
}

// The count starts at 1 and never goes back, so a generated name is not reused even after its
// widget is destroyed.
unsigned long next_widget_number() {
  static unsigned long n = 0;
  return ++n;
}

}  // namespace

Widget Widget::create(const Widget& parent, const std::string& type, const std::vector<Arg>& options) {
  return create_named(parent, type, "w" + std::to_string(next_widget_number()), options);
}

Widget Widget::create_named(const Widget& parent, const std::string& type, const std::string& name,
                            const std::vector<Arg>& options) {
  // The handle exists before the widget does, so its path object can go straight into the creating
  // command.
  Widget w(&parent.interp(), child_path(parent, name));
  std::vector<Arg> argv;
  argv.reserve(options.size() + 2);
  argv.emplace_back(type);
  argv.emplace_back(w.path_obj_);
  argv.insert(argv.end(), options.begin(), options.end());
  parent.interp().call(argv);
  return w;
}

Obj Widget::call(const Arg* args, std::size_t n) const { return call_with({}, args, n); }

Obj Widget::call_with(std::initializer_list<const char*> head, const Arg* args, std::size_t n) const {
  // Head words, then one path, then the arguments: `grid info path` with no arguments gives 3.
  const std::size_t total = head.size() + 1 + n;
  ObjvBuffer buffer(total);
  Tcl_Obj** objv = buffer.data();
  // The head words are few fixed names; they live as long as this call.
  std::vector<Obj> head_objs;
  head_objs.reserve(head.size());
  std::size_t i = 0;
  for (const char* word : head) {
    head_objs.push_back(Obj::text(word));
    objv[i++] = head_objs.back().get();
  }
  objv[i++] = path_obj_.get();
  // These pointers are borrowed from the caller's Args, which stay alive until call_objv returns.
  for (std::size_t k = 0; k < n; ++k) objv[i++] = args[k].obj().get();
  return interp_->call_objv(objv, total);
}

void Widget::configure(const std::vector<Arg>& options) const {
  std::vector<Arg> argv;
  argv.reserve(options.size() + 1);
  argv.emplace_back("configure");
  argv.insert(argv.end(), options.begin(), options.end());
  call(argv);
}

std::string Widget::cget(const std::string& option) const { return call_str({"cget", option}); }

// The geometry manager comes first: `pack path options...`, not `path pack`.
void Widget::pack(const std::vector<Arg>& options) const { call_with({"pack"}, options.data(), options.size()); }

void Widget::grid(const std::vector<Arg>& options) const { call_with({"grid"}, options.data(), options.size()); }

std::vector<std::pair<std::string, std::string>> Widget::grid_info() const {
  // The reply is a flat list such as "-in .w1 -column 0 -row 1"; it is read two items at a time,
  // and an odd last item is dropped.
  std::vector<Obj> items = interp_->split(call_with({"grid", "info"}, nullptr, 0));
  std::vector<std::pair<std::string, std::string>> out;
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) out.emplace_back(items[i].str(), items[i + 1].str());
  return out;
}

void Widget::bind(const std::string& sequence, const std::string& script) const {
  interp_->call({"bind", path_obj_, sequence, script});
}

// Afterwards the handle keeps its path, and exists() gives false.
void Widget::destroy() const { interp_->call({"destroy", path_obj_}); }

bool Widget::exists() const { return interp_->call_str({"winfo", "exists", path_obj_}) == "1"; }

std::vector<Widget> Widget::children() const {
  std::vector<Widget> out;
  // Each child shares this widget's interpreter.
  for (const Obj& o : interp_->split(interp_->call({"winfo", "children", path_obj_}))) out.emplace_back(interp_, o.str());
  return out;
}

std::shared_ptr<Commands> commands_for(const Widget& w, std::function<void()> on_destroy) {
  auto set = std::make_shared<Commands>(w.interp());
  // The handler holds the set: Tcl keeps both until the widget goes.
  const std::string on_destroy_cmd =
      set->add([set, path = w.path(), on_destroy = std::move(on_destroy)](const std::vector<Obj>& args) {
        // A toplevel's bindings also see its children's events.
        if (args.empty() || args[0].str() != path) return;
        // on_destroy runs before clear, so the set's commands can still be called from it.
        if (on_destroy) on_destroy();
        // Deleting the commands also deletes this handler, which lets go of the set it captured.
        set->clear();
      });
  // "+" appends to the bindings already there; %W passes the path of the window the event is for.
  w.bind("<Destroy>", "+" + on_destroy_cmd + " %W");
  return set;
}

}  // namespace tk
