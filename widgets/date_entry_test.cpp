// Runs a real Tk: start it under an X server (xvfb-run -a).
#include "widgets/date_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "widgets/scoped_locale_env.h"

namespace {

using widgets::Date;
using widgets::DateEntry;
using widgets::format_ymd;

// One interpreter with Tk for the whole test process.
tk::Interp& interp() {
  // The lambda runs once, on the first call, so every test shares this Tk. Tests are kept apart by
  // TearDown destroying their widgets, not by a fresh interpreter.
  static tk::Interp* in = [] {
    auto* i = new tk::Interp();  // lives to the end of the process; Tk is not torn down
    i->load_tk();
    return i;
  }();
  return *in;
}

// Each test builds its fields in the main window ".". TearDown destroys them and flushes pending
// events, so no field reaches the next test, and errors raised during that flush fail the test
// that caused them.
class DateEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = tk::Widget(&interp(), ".");
    // Reports are collected in reported_ instead of failing at once, so a test can inspect and
    // clear them itself.
    interp().set_reporter([this](const std::string& d) { reported_.push_back(d); });
  }
  void TearDown() override {
    for (const tk::Widget& child : root_.children()) child.destroy();
    // Runs the idle callbacks the fields queued, such as the calendar's focus check, while this
    // test's reporter still collects their failures.
    interp().update();
    // No binding or queued script of a field failed.
    EXPECT_EQ(reported_, std::vector<std::string>{});
    // The old reporter captures this fixture, which is destroyed after TearDown. Reports made
    // outside any fixture therefore fail the running test directly.
    interp().set_reporter([](const std::string& d) { ADD_FAILURE() << d; });
  }
  // The commands registered in the program's namespace.
  static int registered() {
    // info commands returns the matching names and llength counts them, so the result moves by one
    // for each command a field adds or deletes.
    return std::stoi(interp().call_str({"llength", interp().call({"info", "commands", "::brisa::*"})}));
  }

  // A field packed into the main window and drawn.
  DateEntry make(const widgets::DateEntryOptions& options = {}) {
    // DateEntry is a handle, so returning it by value hands back the same field. The update draws
    // it, so winfo geometry queries see placed values.
    DateEntry field(root_, options);
    field.widget().pack({"-padx", 20, "-pady", 20});
    interp().update();
    return field;
  }
  static void type(const DateEntry& field, const std::string& text) {
    // Replaces the text without generating any event, so no parse runs until the date is read or
    // the entry loses the focus.
    field.entry().call({"delete", 0, "end"});
    field.entry().call({"insert", 0, text});
  }
  // Sends a key to the open calendar, which holds the focus.
  static void press(const DateEntry& field, const std::string& key) {
    // Moves the focus even when the application is not the active one. The update lets that settle
    // before the key is sent, and the second update runs what the key queued.
    interp().call({"focus", "-force", field.calendar().path()});
    interp().update();
    interp().call({"event", "generate", field.calendar().path(), "<Key-" + key + ">"});
    interp().update();
  }
  static bool viewable(const tk::Widget& w) { return interp().call_str({"winfo", "viewable", w.path()}) == "1"; }
  // Parses the integer results of winfo queries such as rootx, rooty and height.
  static int info(const char* what, const tk::Widget& w) {
    return std::stoi(interp().call_str({"winfo", what, w.path()}));
  }

  widgets::ScopedLocaleEnv env_;  // English names unless a test sets a language
  tk::Widget root_;
  std::vector<std::string> reported_;  // failures at a handler boundary
};

TEST_F(DateEntryTest, ShowsTodayWhenCreated) {
  DateEntry field = make();
  EXPECT_EQ(field.get(), format_ymd(widgets::today()));
  EXPECT_EQ(field.get_date(), widgets::today());
  EXPECT_FALSE(field.calendar_open());
}

TEST_F(DateEntryTest, SetDateShowsItAndRefusesNonDates) {
  DateEntry field = make();
  field.set_date({2024, 3, 5});
  EXPECT_EQ(field.get(), "2024-03-05");
  EXPECT_EQ(field.get_date(), (Date{2024, 3, 5}));
  // 2023 is not a leap year, and year 0 lies below the valid range. After both throws the text is
  // still the last date set.
  EXPECT_THROW(field.set_date({2023, 2, 29}), std::invalid_argument);
  EXPECT_THROW(field.set_date({0, 1, 1}), std::invalid_argument);
  EXPECT_EQ(field.get(), "2024-03-05");
}

TEST_F(DateEntryTest, ReadingTheDateRevertsTextThatIsNoDate) {
  DateEntry field = make();
  // Each text fails parse_ymd differently: 30 February, slashes, year and month 0, empty text, no
  // digits at all, and a space before the year.
  for (const char* text : {"2024-02-30", "2024/03/05", "0000-00-00", "", "hello", " 2024-03-06"}) {
    field.set_date({2024, 3, 5});
    type(field, text);
    EXPECT_EQ(field.get(), text);  // the raw text, untouched until the date is read
    EXPECT_EQ(field.get_date(), (Date{2024, 3, 5})) << text;
    EXPECT_EQ(field.get(), "2024-03-05") << text;
  }
  // One-digit month and day are accepted and shown back zero-padded.
  type(field, "2025-1-2");
  EXPECT_EQ(field.get_date(), (Date{2025, 1, 2}));
  EXPECT_EQ(field.get(), "2025-01-02");
  type(field, "garbage");
  EXPECT_EQ(field.get_date(), (Date{2025, 1, 2}));  // the last valid date, not the last set one
}

TEST_F(DateEntryTest, LosingTheFocusParsesTheText) {
  DateEntry field = make();
  field.set_date({2024, 3, 5});
  // Month 13 fails is_valid_date, so the FocusOut binding reverts the text. event generate runs
  // the binding at once, with no update needed.
  type(field, "2024-13-01");
  interp().call({"event", "generate", field.entry().path(), "<FocusOut>"});
  EXPECT_EQ(field.get(), "2024-03-05");
  type(field, "2024-7-8");
  interp().call({"event", "generate", field.entry().path(), "<FocusOut>"});
  EXPECT_EQ(field.get(), "2024-07-08");
}

TEST_F(DateEntryTest, DropDownShowsTheMonthUnderTheField) {
  DateEntry field = make();
  field.set_date({2024, 3, 5});
  field.drop_down();
  interp().update();
  ASSERT_TRUE(field.calendar_open());
  EXPECT_TRUE(viewable(field.calendar()));
  EXPECT_EQ(field.shown_month(), std::make_pair(2024, 3));
  EXPECT_EQ(tk::Widget(&interp(), field.calendar_header().path() + ".month").cget("-text"), "March");
  EXPECT_EQ(tk::Widget(&interp(), field.calendar_header().path() + ".year").cget("-text"), "2024");
  // The calendar opens right under the field: its top is the field's top plus its height, and the
  // left edges match.
  EXPECT_EQ(info("rooty", field.calendar()), info("rooty", field.widget()) + info("height", field.widget()));
  EXPECT_EQ(info("rootx", field.calendar()), info("rootx", field.widget()));
}

TEST_F(DateEntryTest, PickingADaySetsItAndCloses) {
  DateEntry field = make();
  field.set_date({2024, 3, 5});
  field.drop_down();
  field.pick_day(17);
  // Lets the toplevel unmap before it is checked for viewability.
  interp().update();
  EXPECT_FALSE(field.calendar_open());
  EXPECT_FALSE(viewable(field.calendar()));
  EXPECT_EQ(field.get(), "2024-03-17");
  field.drop_down();
  // March has 31 days; the failed pick leaves the calendar open.
  EXPECT_THROW(field.pick_day(32), std::out_of_range);
  EXPECT_TRUE(field.calendar_open());
}

TEST_F(DateEntryTest, ClickingADayButtonPicksIt) {
  DateEntry field = make();
  field.set_date({2024, 2, 5});
  field.drop_down();
  // 2024 is a leap year, so February has a 29th. Filtering on class Button leaves out the weekday
  // labels, and exactly one button must match.
  tk::Widget days(&interp(), field.calendar().path() + ".days");
  int clicked = 0;
  for (const tk::Widget& cell : days.children()) {
    if (interp().call_str({"winfo", "class", cell.path()}) == "Button" && cell.cget("-text") == "29") {
      cell.call({"invoke"});
      ++clicked;
    }
  }
  interp().update();
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(field.get(), "2024-02-29");
  EXPECT_FALSE(field.calendar_open());
}

TEST_F(DateEntryTest, KeysMoveTheDayAcrossMonthsAndReturnPicksIt) {
  const struct {
    Date from;
    const char* key;
    Date to;
  } cases[] = {
      {{2024, 3, 1}, "Left", {2024, 2, 29}},     {{2024, 12, 31}, "Right", {2025, 1, 1}},
      {{2024, 12, 28}, "Down", {2025, 1, 4}},    {{2024, 1, 3}, "Up", {2023, 12, 27}},
      {{2024, 1, 31}, "Next", {2024, 2, 29}},    {{2024, 3, 31}, "Prior", {2024, 2, 29}},
      {{9999, 12, 31}, "Right", {9999, 12, 31}},
  };
  DateEntry field = make();
  for (const auto& c : cases) {
    field.set_date(c.from);
    field.drop_down();
    press(field, c.key);
    // The shown month follows the highlighted day; the text changes only on Return.
    EXPECT_EQ(field.shown_month(), std::make_pair(c.to.year, c.to.month)) << c.key;
    EXPECT_EQ(field.get(), format_ymd(c.from)) << "moving does not pick";
    press(field, "Return");
    EXPECT_FALSE(field.calendar_open()) << c.key;
    EXPECT_EQ(field.get(), format_ymd(c.to)) << format_ymd(c.from) << " " << c.key;
  }
}

TEST_F(DateEntryTest, HeaderButtonsStepMonthsAndYears) {
  const struct {
    int column;  // of the button in the header row
    std::pair<int, int> month;
  } cases[] = {{0, {2023, 12}}, {2, {2024, 2}}, {3, {2023, 1}}, {5, {2025, 1}}};
  DateEntry field = make();
  for (const auto& c : cases) {
    field.set_date({2024, 1, 31});
    field.drop_down();
    for (const tk::Widget& w : field.calendar_header().children()) {
      auto grid = w.grid_info();
      if (interp().call_str({"winfo", "class", w.path()}) == "Button" &&
          std::find(grid.begin(), grid.end(), std::make_pair(std::string("-column"), std::to_string(c.column))) !=
              grid.end())
        w.call({"invoke"});
    }
    EXPECT_EQ(field.shown_month(), c.month) << "column " << c.column;
    EXPECT_TRUE(field.calendar_open());
    field.close_calendar();
    // Stepping only changes what the calendar shows; closing it leaves the field's date alone.
    EXPECT_EQ(field.get(), "2024-01-31");
  }
}

TEST_F(DateEntryTest, EscapeClosesWithoutPicking) {
  DateEntry field = make();
  field.set_date({2024, 3, 5});
  field.drop_down();
  press(field, "Left");
  press(field, "Escape");
  EXPECT_FALSE(field.calendar_open());
  EXPECT_FALSE(viewable(field.calendar()));
  // Escape drops the move made by Left, so the text keeps the 5th.
  EXPECT_EQ(field.get(), "2024-03-05");
}

TEST_F(DateEntryTest, ClosesWhenTheFocusGoesElsewhere) {
  DateEntry field = make();
  tk::Widget other = tk::Widget::create(root_, "entry");
  other.pack();
  field.drop_down();
  interp().update();
  ASSERT_TRUE(field.calendar_open());
  interp().call({"focus", "-force", other.path()});
  // The close check runs at idle time, hence the update before the calendar is checked.
  interp().update();
  EXPECT_FALSE(field.calendar_open());
  EXPECT_FALSE(viewable(field.calendar()));
}

TEST_F(DateEntryTest, ButtonTogglesTheCalendar) {
  DateEntry field = make();
  // invoke runs the button's -command: the first call opens the calendar and the second closes it.
  field.button().call({"invoke"});
  interp().update();
  EXPECT_TRUE(field.calendar_open());
  field.button().call({"invoke"});
  interp().update();
  EXPECT_FALSE(field.calendar_open());
}

TEST_F(DateEntryTest, OptionsReachTheEntryAndTheCalendar) {
  widgets::DateEntryOptions options;
  options.width = 10;
  options.header_background = "darkblue";
  options.header_foreground = "white";
  options.border_width = 2;
  DateEntry field = make(options);
  field.drop_down();
  EXPECT_EQ(field.entry().cget("-width"), "10");
  EXPECT_EQ(field.calendar_header().cget("-background"), "darkblue");
  tk::Widget month(&interp(), field.calendar_header().path() + ".month");
  EXPECT_EQ(month.cget("-background"), "darkblue");
  EXPECT_EQ(month.cget("-foreground"), "white");
  EXPECT_EQ(field.calendar().cget("-borderwidth"), "2");
  EXPECT_EQ(make().entry().cget("-width"), "12");

  options.date_pattern = "dd/mm/yyyy";
  // The pattern is checked before any widget is built, so nothing is left under root_.
  EXPECT_THROW(DateEntry(root_, options), std::invalid_argument);
}

TEST_F(DateEntryTest, CalendarNamesFollowTheEnvironment) {
  env_.set("LANG", "ja_JP.UTF-8");
  DateEntry field = make();
  field.set_date({2024, 3, 5});
  field.drop_down();
  EXPECT_EQ(tk::Widget(&interp(), field.calendar_header().path() + ".month").cget("-text"), "3月");
  std::vector<std::string> labels;
  for (const tk::Widget& w : tk::Widget(&interp(), field.calendar().path() + ".days").children())
    if (interp().call_str({"winfo", "class", w.path()}) == "Label") labels.push_back(w.cget("-text"));
  // Weekday labels come in the calendar's Monday-first order.
  EXPECT_EQ(labels, (std::vector<std::string>{"月", "火", "水", "木", "金", "土", "日"}));
}

// The field works on without its handle.  Once its widgets are destroyed,
// every command of the field and its calendar is deleted, and a focus check
// that the calendar had queued runs no deleted command.
TEST_F(DateEntryTest, FieldOutlivesItsHandleAndItsCommandsGoWithItsWidgets) {
  // The commands that exist outside any field, the level everything must return to.
  const int before = registered();
  std::string entry_path, button_cmd, focus_out_script, calendar_path;
  {
    DateEntry field = make();
    field.set_date({2024, 3, 5});
    entry_path = field.entry().path();
    button_cmd = field.button().cget("-command");
    // The script bound to FocusOut, later looked up as a command name.
    focus_out_script = interp().call_str({"bind", entry_path, "<FocusOut>"});
    calendar_path = field.widget().path() + ".calendar";
  }
  // The handle is gone; the field still works.
  tk::Widget entry(&interp(), entry_path);
  entry.call({"delete", 0, "end"});
  entry.call({"insert", 0, "nonsense"});
  interp().call({"event", "generate", entry_path, "<FocusOut>"});
  EXPECT_EQ(entry.call_str({"get"}), "2024-03-05");
  // The button's command still works with no handle left, because the command holds the field's
  // state.
  interp().call({button_cmd});
  interp().update();
  EXPECT_EQ(interp().call_str({"winfo", "viewable", calendar_path}), "1");
  EXPECT_GT(registered(), before);

  // The calendar loses the focus: its check waits for idle time, and the
  // field is destroyed before that.
  interp().call({"event", "generate", calendar_path, "<FocusOut>", "-detail", "NotifyNonlinear"});
  for (const tk::Widget& child : root_.children()) child.destroy();
  interp().update();
  // Back to the starting count: every command of the field and its calendar went with the widgets.
  EXPECT_EQ(registered(), before);
  EXPECT_EQ(interp().call_str({"info", "commands", button_cmd}), "");
  EXPECT_EQ(interp().call_str({"info", "commands", focus_out_script}), "");
  EXPECT_TRUE(reported_.empty()) << reported_.front();
  // Clears the list so that TearDown checks only what happens after this point.
  reported_.clear();
}

TEST_F(DateEntryTest, DestroyRemovesTheFieldAndItsCalendar) {
  DateEntry field = make();
  field.drop_down();
  std::string calendar_path = field.calendar().path();
  field.destroy();
  interp().update();
  // The handle still answers queries. The calendar is reported closed, and the Tk commands behind
  // get() are gone, so it throws.
  EXPECT_FALSE(field.widget().exists());
  EXPECT_EQ(interp().call_str({"winfo", "exists", calendar_path}), "0");
  EXPECT_FALSE(field.calendar_open());
  EXPECT_THROW(field.get(), tk::TclError);
}

}  // namespace
