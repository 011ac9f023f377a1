// What the root window expects of each of its pages: a Tk frame inside the
// container that keeps its controller and can end the program.
#pragma once

#include <functional>
#include <string>

#include "tk/dialogs.h"
#include "tk/widget.h"

namespace app {

class Myadmin;

class Page {
 public:
  Page(const tk::Widget& parent, Myadmin& controller);
  virtual ~Page() = default;
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  // The command of the top panel's "終了": ends the event loop.
  virtual void quit_button();

  const tk::Widget& frame() const { return frame_; }
  Myadmin& controller;

 protected:
  tk::Interp& interp() const { return frame_.interp(); }
  tk::Dialogs& dialogs() const;
  // Registers a handler without arguments as a Tcl command and returns its
  // name, for -command options.
  std::string command(std::function<void()> handler) const;
  // Destroys every child widget of the page.
  void destroy_children() const;

  tk::Widget frame_;
};

}  // namespace app
