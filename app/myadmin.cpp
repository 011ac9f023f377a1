#include "app/myadmin.h"

#include "pages/columns/page_one.h"
#include "pages/records/page_two.h"
#include "pages/start/start_page.h"

namespace app {

namespace {

template <class P>
P& page_at(const std::map<std::string, Page*>& frames, const char* name) {
  return static_cast<P&>(*frames.at(name));
}

}  // namespace

Myadmin::Myadmin(tk::Interp& interp, tk::Dialogs& dialogs)
    : interp_(interp), dialogs_(dialogs), root_(&interp, ".") {
  interp_.call({"grid", "rowconfigure", ".", 0, "-weight", 1});
  interp_.call({"grid", "columnconfigure", ".", 0, "-weight", 1});
  container_ = tk::Widget::create(root_, "frame");
  container_.grid({"-row", 0, "-column", 0, "-sticky", "nsew"});
  interp_.call({"grid", "rowconfigure", container_.path(), 0, "-weight", 1});
  interp_.call({"grid", "columnconfigure", container_.path(), 0, "-weight", 1});

  auto add = [this](const char* name, std::unique_ptr<Page> page) {
    frames[name] = page.get();
    page->frame().grid({"-row", 0, "-column", 0, "-sticky", "nsew"});
    pages_.push_back(std::move(page));
  };
  add("StartPage", std::make_unique<pages::StartPage>(container_, *this));
  add("PageOne", std::make_unique<pages::PageOne>(container_, *this));
  add("PageTwo", std::make_unique<pages::PageTwo>(container_, *this));
  show_frame("StartPage");
}

Myadmin::~Myadmin() = default;

void Myadmin::show_frame(const std::string& page_name) {
  interp_.call({"raise", frames.at(page_name)->frame().path()});
  front_ = page_name;
}

void Myadmin::quit() { interp_.quit(); }

pages::StartPage& Myadmin::start_page() const { return page_at<pages::StartPage>(frames, "StartPage"); }
pages::PageOne& Myadmin::page_one() const { return page_at<pages::PageOne>(frames, "PageOne"); }
pages::PageTwo& Myadmin::page_two() const { return page_at<pages::PageTwo>(frames, "PageTwo"); }

}  // namespace app
