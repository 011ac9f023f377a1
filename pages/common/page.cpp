/*
 * Implements the page base: the frame is created in the parent at construction, and every command
 * registered during a build goes into one set, which destroy_children empties together with the
 * widgets.
 */
#include "pages/common/page.h"

namespace pages {

Page::Page(const tk::Widget& parent, Controller& controller_)
    : controller(controller_), frame_(tk::Widget::create(parent, "frame")), build_commands_(parent.interp()) {}

void Page::quit_button() { controller.quit(); }

std::string Page::command(std::function<void()> handler) const {
  return build_commands_.add([handler = std::move(handler)](const std::vector<tk::Obj>&) { handler(); });
}

std::string Page::event_command(std::function<void(const std::vector<tk::Obj>&)> handler) const {
  return build_commands_.add(std::move(handler));
}

void Page::destroy_children() const {
  for (const tk::Widget& child : frame_.children()) child.destroy();
  build_commands_.clear();
}

}  // namespace pages
