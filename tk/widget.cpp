#include "tk/widget.h"

namespace tk {

namespace {

std::string child_path(const Widget& parent, const std::string& name) {
  return parent.path() == "." ? "." + name : parent.path() + "." + name;
}

std::vector<Arg> prepend(std::vector<Arg> head, const std::vector<Arg>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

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
  std::string path = child_path(parent, name);
  parent.interp().call(prepend({type, path}, options));
  return Widget(&parent.interp(), path);
}

Obj Widget::call(const std::vector<Arg>& args) const { return interp_->call(prepend({path_}, args)); }

void Widget::configure(const std::vector<Arg>& options) const { call(prepend({"configure"}, options)); }

std::string Widget::cget(const std::string& option) const { return call_str({"cget", option}); }

void Widget::pack(const std::vector<Arg>& options) const { interp_->call(prepend({"pack", path_}, options)); }

void Widget::grid(const std::vector<Arg>& options) const { interp_->call(prepend({"grid", path_}, options)); }

std::vector<std::pair<std::string, std::string>> Widget::grid_info() const {
  std::vector<Obj> items = interp_->split(interp_->call({"grid", "info", path_}));
  std::vector<std::pair<std::string, std::string>> out;
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) out.emplace_back(items[i].str(), items[i + 1].str());
  return out;
}

void Widget::bind(const std::string& sequence, const std::string& script) const {
  interp_->call({"bind", path_, sequence, script});
}

void Widget::destroy() const { interp_->call({"destroy", path_}); }

bool Widget::exists() const { return interp_->call_str({"winfo", "exists", path_}) == "1"; }

std::vector<Widget> Widget::children() const {
  std::vector<Widget> out;
  for (const Obj& o : interp_->split(interp_->call({"winfo", "children", path_}))) out.emplace_back(interp_, o.str());
  return out;
}

}  // namespace tk
