/*
 * Builds a borderless modal popup centred on the screen, with a title, a message and one button
 * that raises the start page and destroys the popup. The window is withdrawn while it is built and
 * placed, and only then shown and grabbed, so it never appears first at a default spot.
 */
#include "pages/common/error_popup.h"

#include <string>

namespace pages {

tk::Widget show_custom_error(const tk::Widget& root, Controller& controller) {
  tk::Interp& interp = root.interp();
  tk::Widget popup = tk::Widget::create(root, "toplevel");
  interp.call({"wm", "withdraw", popup.path()});
  interp.call({"wm", "overrideredirect", popup.path(), 1});
  popup.configure({"-bg", "#16a085"});

  tk::Widget frame = tk::Widget::create(popup, "frame", {"-bg", "#ecf0f1", "-bd", 0});
  frame.pack({"-padx", 4, "-pady", 4});
  // Lets Tk finish pending idle work, such as the geometry of the packed frame, before the screen
  // is measured and the window placed.
  interp.call({"update", "idletasks"});

  const int width = 420;
  const int height = 200;
  int screen_w = std::stoi(interp.call_str({"winfo", "screenwidth", popup.path()}));
  int screen_h = std::stoi(interp.call_str({"winfo", "screenheight", popup.path()}));
  // Floor division, as for negative numbers too.
  auto floor_div = [](int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
  // Example: on a 1920x1080 screen, x = 960 - 210 = 750 and y = 540 - 100 = 440.
  int x = floor_div(screen_w, 2) - width / 2;
  int y = floor_div(screen_h, 2) - height / 2;
  interp.call({"wm", "geometry", popup.path(),
               std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
                   std::to_string(y)});
  interp.call({"wm", "deiconify", popup.path()});
  // The grab sends the application's pointer and key events to the popup alone, which makes it
  // modal until it is destroyed.
  interp.call({"grab", "set", popup.path()});

  tk::Widget title = tk::Widget::create(
      frame, "label",
      {"-text", "⚠ エラー", "-bg", "#e67e22", "-fg", "white", "-font",
       std::vector<std::string>{"Helvetica", "14", "bold"}, "-pady", 10});
  title.pack({"-fill", "x"});
  tk::Widget msg = tk::Widget::create(frame, "label",
                                      {"-text", "DBファイルまたはテーブルが未設定です。", "-bg", "#ecf0f1", "-fg",
                                       "#2c3e50", "-font", std::vector<std::string>{"Helvetica", "12"}, "-pady", 20});
  msg.pack();
  tk::Widget btn_frame = tk::Widget::create(frame, "frame", {"-bg", "#ecf0f1"});
  btn_frame.pack({"-pady", 5});
  // The button's command goes with the popup.
  std::string back = tk::commands_for(popup)->add([&controller, popup](const std::vector<tk::Obj>&) {
    controller.show_frame("StartPage");
    // Destroying the popup also releases its grab.
    popup.destroy();
  });
  tk::Widget back_btn = tk::Widget::create(
      btn_frame, "button",
      {"-text", "StartPage に戻る", "-font", std::vector<std::string>{"Helvetica", "11", "bold"}, "-bg", "#3498db",
       "-fg", "white", "-activebackground", "#2980b9", "-relief", "flat", "-padx", 10, "-command", back});
  back_btn.pack({"-side", "left", "-padx", 10});
  // Marks the popup as transient for root, so the window manager keeps it with root.
  interp.call({"wm", "transient", popup.path(), root.path()});
  return popup;
}

}  // namespace pages
