// The one place that knows the concrete pages.
#include "app/myadmin.h"
#include "pages/columns/page_one.h"
#include "pages/records/page_two.h"
#include "pages/start/start_page.h"

namespace app {
namespace {

// P must be constructible from (const tk::Widget&, pages::Controller&); the maker returns it as a
// pages::Page.
template <class P>
PageMaker maker() {
  return [](const tk::Widget& parent, pages::Controller& controller) -> std::unique_ptr<pages::Page> {
    return std::make_unique<P>(parent, controller);
  };
}

}  // namespace

// Order matters: Myadmin raises the first entry, so StartPage starts in front.
std::vector<std::pair<std::string, PageMaker>> program_pages() {
  return {{"StartPage", maker<pages::StartPage>()},
          {"PageOne", maker<pages::PageOne>()},
          {"PageTwo", maker<pages::PageTwo>()}};
}

}  // namespace app
