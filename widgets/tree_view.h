// A themed tree view used as a table of records: one column per table
// column, headings only, one top-level item per row.  The values of an item
// travel as one Tcl list of the cell texts, so blanks, braces, backslashes
// and line breaks reach their cells unchanged.  An append is one insert
// call and nothing more.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tk/widget.h"

namespace widgets {

class TreeView {
 public:
  TreeView() = default;
  // Creates a ttk::treeview as a child of `parent` with the options.
  TreeView(const tk::Widget& parent, const std::vector<tk::Arg>& options);

  const tk::Widget& widget() const { return tree_; }
  bool valid() const { return tree_.valid(); }

  // Sets the columns to `names`.  Column i gets the heading text names[i],
  // the heading command heading_commands[i] (a Tcl command; "" for none),
  // the width in pixels and the anchor of its cells.
  void set_columns(const std::vector<std::string>& names, const std::vector<std::string>& heading_commands,
                   int width, const std::string& anchor);

  // Deletes every item.
  void clear();
  // Appends one item at the end of the top level with the cell texts as its
  // values.  `id` names the item ("" lets Tk choose one); returns its id.
  std::string append(const std::vector<std::string>& cells, const std::string& id = "");
  // The same for `n` cell texts, the id not read back: the append of a
  // refill, which makes the item's objects and nothing else.
  void append(const std::string_view* cells, std::size_t n, std::string_view id);

  // The top-level items in their order as one Tcl list, to be handed back
  // to remove() without making a text of each id.
  tk::Obj item_list() const;
  // Deletes the items of `items` (a list as item_list() gives it).
  void remove(const tk::Obj& items);
  // Deletes every top-level item after the first `n`.
  void remove_after(std::size_t n);

  // The top-level items in their order.
  std::vector<std::string> items() const;
  // The cell texts of one item.
  std::vector<std::string> values(const std::string& item) const;
  // Puts the top-level items in the given order with one `children` call;
  // `items` must hold each top-level item once.
  void reorder(const std::vector<std::string>& items);

 private:
  tk::Widget tree_;
  // The words of an append, made once: a refill of N rows costs N inserts
  // and Tcl keeps its command lookup in the path object.
  tk::Obj insert_, top_, end_, values_, id_;
};

}  // namespace widgets
