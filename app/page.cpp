/*
 * Page base: builds its frame under the parent, forwards quit and the dialogs to the controller,
 * wraps argument-less handlers as Tcl commands and can destroy the frame's children before a
 * rebuild.
 */
#include "app/page.h"

#include "app/myadmin.h"

namespace app {

Page::Page(const tk::Widget& parent, Myadmin& controller_)
    : controller(controller_), frame_(tk::Widget::create(parent, "frame")) {}

void Page::quit_button() { controller.quit(); }

tk::Dialogs& Page::dialogs() const { return controller.dialogs(); }

std::string Page::command(std::function<void()> handler) const {
  // The Tcl arguments are ignored; the handler is moved into the command.
  return interp().command([handler = std::move(handler)](const std::vector<tk::Obj>&) { handler(); });
}

void Page::destroy_children() const {
  for (const tk::Widget& child : frame_.children()) child.destroy();
}

}  // namespace app
