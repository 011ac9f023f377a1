// What every page is: a Tk frame inside the root window's container that
// keeps its controller, and the operations through which the root window
// and the other pages reach it.
#pragma once

#include <functional>
#include <string>

#include "pages/common/controller.h"
#include "tk/dialogs.h"
#include "tk/widget.h"

namespace pages {

class Page {
 public:
  Page(const tk::Widget& parent, Controller& controller);
  virtual ~Page() = default;
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  // Builds the page anew from the shared selection (the column page and the
  // record browser); the database page builds once and ignores it.
  virtual void update_pathfile() {}
  // Reloads the table preview and the new-record form (the database page).
  virtual void column_list() {}
  // The command of the top panel's "終了": ends the event loop.
  virtual void quit_button();

  const tk::Widget& frame() const { return frame_; }
  Controller& controller;

  // Registers a handler without arguments as a Tcl command of the page's
  // current build and returns its name, for -command options.  The command
  // lives until the next destroy_children() or the page's destruction.
  std::string command(std::function<void()> handler) const;
  // The same for a binding: the handler gets the words after the command
  // name, e.g. the event fields of `bind $w <Double-1> [list $cmd %x %y]`.
  std::string event_command(std::function<void(const std::vector<tk::Obj>&)> handler) const;

 protected:
  tk::Interp& interp() const { return frame_.interp(); }
  tk::Dialogs& dialogs() const { return controller.dialogs(); }
  // Destroys every child widget of the page and deletes the commands of
  // its build; safe from inside one of them (a page's own button may
  // rebuild the page).
  void destroy_children() const;

  tk::Widget frame_;

 private:
  // The commands of the current build: the handlers hold the page, so they
  // go with it.
  mutable tk::Commands build_commands_;
};

}  // namespace pages
