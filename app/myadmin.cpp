/*
 * Lays out the root window: row and column 0 of "." and of the container get weight 1, and the
 * container fills its cell. Each page is built by its maker, registered by name in frames and
 * gridded into the same cell. show_frame then raises one page above its siblings to bring it to
 * the front.
 */
#include "app/myadmin.h"

namespace app {

Myadmin::Myadmin(tk::Interp& interp, tk::Dialogs& dialogs,
                 const std::vector<std::pair<std::string, PageMaker>>& pages)
    : interp_(interp), dialogs_(dialogs), root_(&interp, ".") {
  interp_.call({"grid", "rowconfigure", ".", 0, "-weight", 1});
  interp_.call({"grid", "columnconfigure", ".", 0, "-weight", 1});
  container_ = tk::Widget::create(root_, "frame");
  container_.grid({"-row", 0, "-column", 0, "-sticky", "nsew"});
  interp_.call({"grid", "rowconfigure", container_.path(), 0, "-weight", 1});
  interp_.call({"grid", "columnconfigure", container_.path(), 0, "-weight", 1});

  // Pages are built in the given order; a duplicate name overwrites the earlier entry in frames,
  // while pages_ keeps both.
  for (const auto& [name, make] : pages) {
    std::unique_ptr<pages::Page> page = make(container_, *this);
    frames[name] = page.get();
    page->frame().grid({"-row", 0, "-column", 0, "-sticky", "nsew"});
    pages_.push_back(std::move(page));
  }
  if (!pages.empty()) show_frame(pages.front().first);
}

Myadmin::~Myadmin() = default;

void Myadmin::show_frame(const std::string& page_name) {
  // frames.at throws std::out_of_range for an unknown name.
  interp_.call({"raise", frames.at(page_name)->frame().path()});
}

void Myadmin::quit() { interp_.quit(); }

}  // namespace app
