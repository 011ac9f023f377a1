// The drop-down month calendar of a date field.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "tk/widget.h"
#include "widgets/date.h"

namespace widgets {

// How the calendar looks.  Empty colours and a negative border width take
// the calendar's own defaults.
struct CalendarLook {
  std::string header_background;
  std::string header_foreground;
  int border_width = -1;
};

// The widgets of the field the calendar belongs to.
struct CalendarSite {
  tk::Widget owner;       // parent of the calendar; the calendar opens under it
  tk::Widget focus_back;  // takes the keyboard focus back when the calendar closes
  tk::Widget toggle;      // the drop-down button: losing the focus to a click on it
                          // leaves closing to the button's own command
};

// An override-redirect toplevel under the field: a header with the month
// and the year, each between buttons that go back and forward, the weekday
// names and a grid of day buttons.  Clicking a day picks it; the arrow keys
// move the highlighted day (across months), Return picks it, Page Up and
// Page Down change the month, Escape closes, and so does losing the focus.
// The calendar takes no grab.
//
// It is built on the first open(), as a child of the owner, so it goes when
// the owner is destroyed.  A handle: copies share one calendar, and the Tk
// callbacks share its state, so they stay safe whatever happens to the
// C++ handles; its commands belong to the toplevel and are deleted with it.
class CalendarPopup {
 public:
  using PickHandler = std::function<void(const Date&)>;

  // on_pick runs after the calendar has closed, with the day picked.
  CalendarPopup(CalendarSite site, CalendarLook look, PickHandler on_pick);

  // Shows the month of `selected` with that day highlighted, placed under the
  // owner (above it when there is no room below), and takes the focus.
  // Month and weekday names follow the environment (calendar_names()).
  void open(const Date& selected);
  // Hides the calendar and gives the focus back to focus_back.  No-op when closed.
  void close();
  bool is_open() const;

  // The month shown (year, month) and the highlighted day.
  std::pair<int, int> shown_month() const;
  Date highlighted() const;

  // Picks the day of the shown month as a click on it does.  Throws
  // std::out_of_range when the month has no such day.
  void pick_day(int day);

  // The toplevel and its header frame; valid after the first open().
  const tk::Widget& toplevel() const;
  const tk::Widget& header() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace widgets
