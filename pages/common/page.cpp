#include "pages/common/page.h"

namespace pages {

Page::Page(const tk::Widget& parent, Controller& controller_)
    : controller(controller_), frame_(tk::Widget::create(parent, "frame")) {}

void Page::quit_button() { controller.quit(); }

std::string Page::command(std::function<void()> handler) const {
  return interp().command([handler = std::move(handler)](const std::vector<tk::Obj>&) { handler(); });
}

std::string Page::event_command(std::function<void(const std::vector<tk::Obj>&)> handler) const {
  return interp().command(std::move(handler));
}

void Page::destroy_children() const {
  for (const tk::Widget& child : frame_.children()) child.destroy();
}

}  // namespace pages
