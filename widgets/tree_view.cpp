/*
 * Wraps a ttk::treeview as a table whose top-level items are rows. The constructor builds Tcl
 * objects once for the fixed words of an insert command. Each append then passes those same
 * objects and builds only the list of cell texts and, if one is given, the id object. Reads split
 * the Tcl list that Tk returns into separate objects and convert each one to text.
 */
#include "widgets/tree_view.h"

#include "tk/obj.h"

namespace widgets {

TreeView::TreeView(const tk::Widget& parent, const std::vector<tk::Arg>& options)
    : tree_(tk::Widget::create(parent, "ttk::treeview", options)),
      insert_(tk::Obj::text("insert")),
      top_(tk::Obj::text("")),
      end_(tk::Obj::text("end")),
      values_(tk::Obj::text("-values")),
      id_(tk::Obj::text("-id")) {}

void TreeView::set_columns(const std::vector<std::string>& names, const std::vector<std::string>& heading_commands,
                           int width, const std::string& anchor) {
  tree_.configure({"-columns", names});
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Columns are addressed by number: a name may look like an option.
    const std::string column = "#" + std::to_string(i + 1);
    tree_.call({"heading", column, "-text", names[i], "-command",
                i < heading_commands.size() ? heading_commands[i] : std::string()});
    tree_.call({"column", column, "-width", width, "-anchor", anchor});
  }
}

void TreeView::clear() { remove(item_list()); }

std::string TreeView::append(const std::vector<std::string>& cells, const std::string& id) {
  const tk::Obj list = tk::Obj::list(cells);
  // An empty id leaves -id out so that Tk chooses one. Either way, call_str returns the id of the
  // new item.
  if (id.empty()) return tree_.call_str({insert_, top_, end_, values_, list});
  return tree_.call_str({insert_, top_, end_, id_, tk::Obj::text(id), values_, list});
}

void TreeView::append(const std::string_view* cells, std::size_t n, std::string_view id) {
  const tk::Obj list = tk::Obj::list(cells, n);
  if (id.empty()) {
    const tk::Arg args[] = {insert_, top_, end_, values_, list};
    // The count matches the array: five words without an id, seven with one.
    tree_.call(args, 5);
  } else {
    const tk::Arg args[] = {insert_, top_, end_, id_, tk::Obj::text(id), values_, list};
    tree_.call(args, 7);
  }
}

tk::Obj TreeView::item_list() const { return tree_.call({"children", ""}); }

void TreeView::remove(const tk::Obj& items) { tree_.call({"delete", items}); }

void TreeView::remove_after(std::size_t n) {
  const std::vector<tk::Obj> all = tree_.interp().split(item_list());
  // There is nothing to delete when n already covers every item. This check also keeps the
  // iterator offset below within range.
  if (all.size() <= n) return;
  tree_.call({"delete", tk::Obj::list(std::vector<tk::Obj>(all.begin() + static_cast<long>(n), all.end()))});
}

std::vector<std::string> TreeView::items() const {
  std::vector<std::string> out;
  for (const tk::Obj& o : tree_.interp().split(item_list())) out.push_back(o.str());
  return out;
}

std::vector<std::string> TreeView::values(const std::string& item) const {
  std::vector<std::string> out;
  for (const tk::Obj& o : tree_.interp().split(tree_.call({"item", item, "-values"}))) out.push_back(o.str());
  return out;
}

void TreeView::reorder(const std::vector<std::string>& items) { tree_.call({"children", "", items}); }

}  // namespace widgets
