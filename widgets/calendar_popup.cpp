#include "widgets/calendar_popup.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "widgets/calendar_names.h"

namespace widgets {

namespace {

constexpr int kRows = 6;  // enough for any month
constexpr int kCells = kRows * 7;

const char* const kDefaultHeaderBackground = "#4a6984";
const char* const kDefaultHeaderForeground = "white";
const char* const kBodyBackground = "white";
const char* const kHoverBackground = "#dde6f0";
const char* const kSaturdayForeground = "#1f4fbf";
const char* const kSundayForeground = "#c01f1f";

// Code points in a UTF-8 text.
int length_in_chars(const std::string& s) {
  return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The text colour of a day in the weekday column (0 = Monday).
const char* day_foreground(int column) {
  if (column == 5) return kSaturdayForeground;
  if (column == 6) return kSundayForeground;
  return "black";
}

}  // namespace

struct CalendarPopup::State {
  CalendarSite site;
  std::string header_background, header_foreground;
  int border_width;
  PickHandler on_pick;

  CalendarNames names;  // read from the environment when the calendar is built
  tk::Widget top, header, month_label, year_label;
  std::vector<tk::Widget> cells;
  std::vector<int> cell_days = std::vector<int>(kCells, 0);
  std::string check_focus_cmd;
  std::string pending_check;  // the `after idle` id of a focus check not yet run
  // The calendar's commands, deleted when its toplevel is destroyed.
  std::shared_ptr<tk::Commands> commands;
  Date cursor;
  bool built = false;
  bool open = false;

  tk::Interp& interp() const { return site.owner.interp(); }

  // Registers a handler as a command that lives as long as the toplevel.
  static std::string command(const std::shared_ptr<State>& self,
                             std::function<void(State&, const std::vector<tk::Obj>&)> f);
  // Commands that move the highlighted day by n days, or by n months.
  static std::string step_days(const std::shared_ptr<State>& self, int n);
  static std::string step_months(const std::shared_ptr<State>& self, int n);
  // Creates the toplevel with all its parts, withdrawn.
  static void build(const std::shared_ptr<State>& self);
  // The header row: month and year, each between back and forward buttons.
  static void build_header(const std::shared_ptr<State>& self);
  // The weekday names and the 6 x 7 day buttons.
  static void build_days(const std::shared_ptr<State>& self);
  // The keyboard and focus bindings of the toplevel.
  static void bind_keys(const std::shared_ptr<State>& self);

  // A flat button in the header colours.
  tk::Widget header_button(const std::string& text, const std::string& cmd) const;
  // Highlights d, showing its month; ignored outside the years 1 to 9999.
  void move_to(const Date& d);
  // Shows the month of the cursor: header texts and every day button.
  void refresh();
  // One day button: its day (0: empty) in weekday column `column`.
  void style_cell(int index, int day, int column);
  // Moves the toplevel under the owner, or above it when there is no room below.
  void place();
  // Withdraws the toplevel; the focus goes back to the field if asked.
  void hide(bool give_focus_back);
  // Closes and hands d to on_pick.
  void pick(const Date& d);
  // <FocusOut> of the toplevel (args: %W %d): checks the focus once it settles.
  void on_focus_out(const std::vector<tk::Obj>& args);
  // Closes unless the focus is still inside or the pointer is on the toggle.
  void check_focus();
};

std::string CalendarPopup::State::command(const std::shared_ptr<State>& self,
                                          std::function<void(State&, const std::vector<tk::Obj>&)> f) {
  return self->commands->add([self, f = std::move(f)](const std::vector<tk::Obj>& args) { f(*self, args); });
}

std::string CalendarPopup::State::step_days(const std::shared_ptr<State>& self, int n) {
  return command(self, [n](State& st, const std::vector<tk::Obj>&) { st.move_to(add_days(st.cursor, n)); });
}

std::string CalendarPopup::State::step_months(const std::shared_ptr<State>& self, int n) {
  return command(self, [n](State& st, const std::vector<tk::Obj>&) { st.move_to(add_months_clamped(st.cursor, n)); });
}

void CalendarPopup::State::build(const std::shared_ptr<State>& self) {
  State& s = *self;
  s.top =
      tk::Widget::create_named(s.site.owner, "toplevel", "calendar",
                               {"-borderwidth", s.border_width, "-relief", "solid", "-background", kBodyBackground});
  s.interp().call({"wm", "withdraw", s.top.path()});
  s.interp().call({"wm", "overrideredirect", s.top.path(), 1});
  std::weak_ptr<State> weak = self;
  s.commands = tk::commands_for(s.top, [weak] {
    auto st = weak.lock();
    if (!st) return;
    st->built = false;
    st->open = false;
    st->cells.clear();
    // A focus check still queued would name a deleted command.
    if (!st->pending_check.empty()) st->interp().call({"after", "cancel", st->pending_check});
    st->pending_check.clear();
  });
  s.built = true;
  s.names = calendar_names();
  build_header(self);
  build_days(self);
  bind_keys(self);
  s.check_focus_cmd = command(self, [](State& st, const std::vector<tk::Obj>&) {
    st.pending_check.clear();
    st.check_focus();
  });
}

tk::Widget CalendarPopup::State::header_button(const std::string& text, const std::string& cmd) const {
  // clang-format off
  return tk::Widget::create(header, "button", {
      "-text", text, "-command", cmd,
      "-background", header_background, "-foreground", header_foreground,
      "-activebackground", header_background, "-activeforeground", header_foreground,
      "-relief", "flat", "-borderwidth", 0, "-highlightthickness", 0, "-padx", 4, "-pady", 0, "-takefocus", 0});
  // clang-format on
}

void CalendarPopup::State::build_header(const std::shared_ptr<State>& self) {
  State& s = *self;
  s.header = tk::Widget::create_named(s.top, "frame", "header", {"-background", s.header_background});
  s.header.pack({"-side", "top", "-fill", "x"});
  int month_width = 0;
  for (const std::string& m : s.names.months) month_width = std::max(month_width, length_in_chars(m));
  auto label = [&s](const std::string& name, int width) {
    return tk::Widget::create_named(
        s.header, "label", name,
        {"-background", s.header_background, "-foreground", s.header_foreground, "-width", width, "-pady", 2});
  };
  s.header_button("\u2039", step_months(self, -1)).grid({"-row", 0, "-column", 0});
  s.month_label = label("month", month_width);
  s.month_label.grid({"-row", 0, "-column", 1, "-sticky", "ew"});
  s.header_button("\u203a", step_months(self, 1)).grid({"-row", 0, "-column", 2});
  s.header_button("\u2039", step_months(self, -12))
      .grid({"-row", 0, "-column", 3, "-padx", std::vector<std::string>{"8", "0"}});
  s.year_label = label("year", 4);
  s.year_label.grid({"-row", 0, "-column", 4});
  s.header_button("\u203a", step_months(self, 12)).grid({"-row", 0, "-column", 5});
  s.interp().call({"grid", "columnconfigure", s.header.path(), 1, "-weight", 1});
}

void CalendarPopup::State::build_days(const std::shared_ptr<State>& self) {
  State& s = *self;
  tk::Widget body = tk::Widget::create_named(s.top, "frame", "days", {"-background", kBodyBackground});
  body.pack({"-side", "top", "-fill", "both", "-padx", 2, "-pady", 2});
  for (int c = 0; c < 7; ++c) {
    tk::Widget::create(body, "label",
                       {"-text", s.names.weekdays[c], "-background", kBodyBackground, "-foreground", day_foreground(c)})
        .grid({"-row", 0, "-column", c, "-sticky", "ew"});
  }
  for (int i = 0; i < kCells; ++i) {
    std::string cmd = command(self, [i](State& st, const std::vector<tk::Obj>&) {
      if (st.cell_days[i] > 0) st.pick(Date{st.cursor.year, st.cursor.month, st.cell_days[i]});
    });
    tk::Widget cell =
        tk::Widget::create(body, "button",
                           {"-command", cmd, "-width", 2, "-padx", 4, "-pady", 1, "-relief", "flat", "-borderwidth", 1,
                            "-highlightthickness", 0, "-takefocus", 0, "-activebackground", kHoverBackground});
    cell.grid({"-row", i / 7 + 1, "-column", i % 7, "-sticky", "nsew"});
    s.cells.push_back(cell);
  }
}

void CalendarPopup::State::bind_keys(const std::shared_ptr<State>& self) {
  State& s = *self;
  auto days = [&self](int n) { return step_days(self, n); };
  auto months = [&self](int n) { return step_months(self, n); };
  std::string pick = command(self, [](State& st, const std::vector<tk::Obj>&) { st.pick(st.cursor); });
  std::string escape = command(self, [](State& st, const std::vector<tk::Obj>&) { st.hide(true); });
  const std::pair<const char*, std::string> bindings[] = {
      {"<Key-Left>", days(-1)},
      {"<Key-Right>", days(1)},
      {"<Key-Up>", days(-7)},
      {"<Key-Down>", days(7)},
      {"<Key-Prior>", months(-1)},
      {"<Key-Next>", months(1)},
      {"<Shift-Key-Prior>", months(-12)},
      {"<Shift-Key-Next>", months(12)},
      {"<Key-Return>", pick},
      {"<Key-KP_Enter>", pick},
      {"<Key-Escape>", escape},
  };
  for (const auto& [sequence, cmd] : bindings) s.top.bind(sequence, cmd);
  // The toplevel's bindings also see the events of its children: act only on its own.
  s.top.bind("<FocusOut>",
             command(self, [](State& st, const std::vector<tk::Obj>& args) { st.on_focus_out(args); }) + " %W %d");
}

void CalendarPopup::State::move_to(const Date& d) {
  if (!is_valid_date(d)) return;  // the calendar ends at year 1 and year 9999
  cursor = d;
  refresh();
}

void CalendarPopup::State::refresh() {
  month_label.configure({"-text", names.months[cursor.month - 1]});
  year_label.configure({"-text", cursor.year});
  std::vector<Week> weeks = month_weeks(cursor.year, cursor.month);
  for (int i = 0; i < kCells; ++i) {
    std::size_t row = static_cast<std::size_t>(i / 7);
    int day = row < weeks.size() ? weeks[row][i % 7] : 0;
    cell_days[i] = day;
    style_cell(i, day, i % 7);
  }
}

void CalendarPopup::State::style_cell(int index, int day, int column) {
  const bool highlighted = day == cursor.day;
  const bool is_today = day > 0 && Date{cursor.year, cursor.month, day} == today();
  cells[index].configure(
      {"-text", day > 0 ? std::to_string(day) : std::string(), "-state", day > 0 ? "normal" : "disabled", "-background",
       highlighted ? header_background : kBodyBackground, "-foreground",
       highlighted ? header_foreground : day_foreground(column), "-relief", is_today ? "solid" : "flat"});
}

void CalendarPopup::State::place() {
  tk::Interp& in = interp();
  in.call({"update", "idletasks"});
  auto info = [&in](const char* what, const tk::Widget& w) {
    return std::stoi(in.call_str({"winfo", what, w.path()}));
  };
  const int width = info("reqwidth", top), height = info("reqheight", top);
  const int screen_w = info("screenwidth", top), screen_h = info("screenheight", top);
  const int field_y = info("rooty", site.owner);
  int x = info("rootx", site.owner);
  int y = field_y + info("height", site.owner);
  if (y + height > screen_h && field_y - height >= 0) y = field_y - height;
  x = std::max(0, std::min(x, screen_w - width));
  y = std::max(0, y);
  in.call({"wm", "geometry", top.path(), "+" + std::to_string(x) + "+" + std::to_string(y)});
}

void CalendarPopup::State::hide(bool give_focus_back) {
  if (!open) return;
  open = false;
  interp().call({"wm", "withdraw", top.path()});
  if (give_focus_back && site.focus_back.exists()) interp().call({"focus", site.focus_back.path()});
}

void CalendarPopup::State::pick(const Date& d) {
  hide(true);
  if (on_pick) on_pick(d);
}

void CalendarPopup::State::on_focus_out(const std::vector<tk::Obj>& args) {
  if (args.size() < 2 || args[0].str() != top.path() || args[1].str() == "NotifyInferior") return;
  // Where the focus went is only settled once the event is handled.
  if (pending_check.empty()) pending_check = interp().call_str({"after", "idle", check_focus_cmd});
}

void CalendarPopup::State::check_focus() {
  if (!open) return;
  const std::string focus = interp().call_str({"focus"});
  if (focus == top.path() || focus.rfind(top.path() + ".", 0) == 0) return;
  std::vector<tk::Obj> xy = interp().split(interp().call({"winfo", "pointerxy", top.path()}));
  if (xy.size() == 2 && site.toggle.valid() &&
      interp().call_str({"winfo", "containing", "-displayof", top.path(), xy[0], xy[1]}) == site.toggle.path())
    return;
  hide(false);
}

CalendarPopup::CalendarPopup(CalendarSite site, CalendarLook look, PickHandler on_pick)
    : state_(std::make_shared<State>()) {
  state_->site = std::move(site);
  state_->header_background = look.header_background.empty() ? kDefaultHeaderBackground : look.header_background;
  state_->header_foreground = look.header_foreground.empty() ? kDefaultHeaderForeground : look.header_foreground;
  state_->border_width = look.border_width < 0 ? 1 : look.border_width;
  state_->on_pick = std::move(on_pick);
}

void CalendarPopup::open(const Date& selected) {
  if (!state_->built) State::build(state_);
  State& s = *state_;
  s.cursor = selected;
  s.refresh();
  s.place();
  s.interp().call({"wm", "deiconify", s.top.path()});
  s.interp().call({"raise", s.top.path()});
  s.interp().call({"focus", "-force", s.top.path()});
  s.open = true;
}

void CalendarPopup::close() {
  if (state_->built) state_->hide(true);
}

bool CalendarPopup::is_open() const { return state_->built && state_->open; }

std::pair<int, int> CalendarPopup::shown_month() const { return {state_->cursor.year, state_->cursor.month}; }

Date CalendarPopup::highlighted() const { return state_->cursor; }

void CalendarPopup::pick_day(int day) {
  const Date& c = state_->cursor;
  Date d{c.year, c.month, day};
  if (!is_valid_date(d)) throw std::out_of_range("no day " + std::to_string(day) + " in the month shown");
  state_->pick(d);
}

const tk::Widget& CalendarPopup::toplevel() const { return state_->top; }

const tk::Widget& CalendarPopup::header() const { return state_->header; }

}  // namespace widgets
