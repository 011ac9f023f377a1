/*
 * Builds the navigation band at the top of a page and the functions behind its buttons. Every
 * button command is registered through the page, so it is deleted with the page's build. Moving to
 * PageOne or PageTwo first rebuilds the target from the shared selection; moving to StartPage only
 * raises it.
 */
#include "pages/common/top_panel.h"

#include "pages/common/fonts.h"

namespace pages {
namespace {

// Rebuilds the named page and raises it once the rebuild returned normally.
void rebuild_and_raise(Controller& controller, const std::string& name) {
  // frames.at throws std::out_of_range for a name never registered, and then nothing is raised.
  controller.frames.at(name)->update_pathfile();
  controller.show_frame(name);
}

}  // namespace

void go_to_start_page(Controller& controller) { controller.show_frame("StartPage"); }

void go_to_page_one(Controller& controller) { rebuild_and_raise(controller, "PageOne"); }

void go_to_page_two(Controller& controller) { rebuild_and_raise(controller, "PageTwo"); }

tk::Widget build_top_panel(Page& page, bool with_maker_label) {
  Controller& controller = page.controller;
  // The buttons' commands belong to the page's build.
  auto cmd = [&page](std::function<void()> f) { return page.command(std::move(f)); };
  // Created in page.frame() and packed with -fill x, so it spans the page's width above whatever
  // the page packs after it.
  tk::Widget top_frame = tk::Widget::create(page.frame(), "frame", {"-pady", 5, "-bg", "skyblue"});
  top_frame.pack({"-fill", "x"});

  tk::Widget label = tk::Widget::create(
      top_frame, "label", {"-text", "トップパネル", "-font", TITLE_FONT, "-bg", "skyblue", "-fg", "white"});
  label.pack({"-side", "left", "-padx", 10});

  // The shared pack options line the four buttons up from the left, after the title label.
  const std::vector<tk::Arg> button_pack = {"-side", "left", "-padx", 5, "-pady", 5};
  tk::Widget button0 = tk::Widget::create(
      top_frame, "button",
      {"-text", "db設定", "-bg", "white", "-command", cmd([&controller] { go_to_start_page(controller); })});
  button0.pack(button_pack);
  tk::Widget button1 = tk::Widget::create(top_frame, "button",
                                          {"-text", "オペレーション", "-bg", "white", "-font", DEFAULT_FONT,
                                           "-command", cmd([&controller] { go_to_page_one(controller); })});
  button1.pack(button_pack);
  tk::Widget button2 = tk::Widget::create(top_frame, "button",
                                          {"-text", "検索・抽出・並び替え", "-bg", "white", "-font", DEFAULT_FONT,
                                           "-command", cmd([&controller] { go_to_page_two(controller); })});
  button2.pack(button_pack);
  // The pointer capture makes the call to quit_button virtual, so a page that overrides it gets
  // its own behaviour.
  Page* p = &page;
  tk::Widget quit_btn =
      tk::Widget::create(top_frame, "button",
                         {"-text", "終了", "-width", 10, "-font", DEFAULT_FONT, "-bg", "red", "-fg", "white",
                          "-command", cmd([p] { p->quit_button(); })});
  quit_btn.pack(button_pack);

  if (with_maker_label) {
    tk::Widget toplbl = tk::Widget::create(
        top_frame, "label",
        {"-text", "BY TOLVANEK", "-font", std::vector<std::string>{"Helvetica", "10"}, "-bg", "skyblue", "-fg", "red"});
    toplbl.pack({"-side", "right", "-padx", 10});
  }
  return top_frame;
}

}  // namespace pages
