// A date field: a one-line entry with a button that drops down a month
// calendar.  Its text is the date in the form "yyyy-mm-dd".
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "tk/widget.h"
#include "widgets/date.h"

namespace widgets {

struct DateEntryOptions {
  int width = 12;                           // of the entry, in characters
  std::string header_background;            // calendar header colour; empty: the default
  std::string header_foreground;            // calendar header text colour; empty: the default
  int border_width = -1;                    // of the calendar; negative: the default
  std::string date_pattern = "yyyy-mm-dd";  // the only pattern there is
};

// The field shows today's date when created.  Its text is parsed whenever
// it loses the focus, Return is pressed in it, or its date is read: text
// that is not a date reverts to the last valid date.
//
// A handle: copies share one field, and the Tk callbacks share its state,
// so destroying the C++ object leaves a working field behind.  The field's
// and its calendar's commands belong to their widgets: once the Tk widgets
// are destroyed (destroy(), or with their parent) the commands are deleted
// from the interpreter and the other operations throw tk::TclError.
class DateEntry {
 public:
  // Creates the field as a child of parent; place widget() to show it.
  // Throws std::invalid_argument for a date pattern other than "yyyy-mm-dd".
  DateEntry(const tk::Widget& parent, const DateEntryOptions& options = {});

  // The outer frame, for pack or grid.
  tk::Widget& widget();
  // The entry and the drop-down button inside it.
  const tk::Widget& entry() const;
  const tk::Widget& button() const;

  // Shows the date.  Throws std::invalid_argument when it is no calendar
  // date of the years 1 to 9999; the field is then unchanged.
  void set_date(const Date& d);
  // Parses the text and returns its date; text that does not parse is
  // replaced by the last valid date, which is returned.
  Date get_date();
  // The entry's text as it stands.
  std::string get() const;

  // Parses the text and shows the calendar at its month.
  void drop_down();
  void close_calendar();
  bool calendar_open() const;
  // The month the calendar shows (year, month).
  std::pair<int, int> shown_month() const;
  // Picks a day of the shown month as a click does: sets the date and
  // closes the calendar.  Throws std::out_of_range for a day not in the month.
  void pick_day(int day);
  // The calendar's toplevel and header; valid after the first drop_down().
  const tk::Widget& calendar() const;
  const tk::Widget& calendar_header() const;

  // Destroys the Tk widgets, the calendar included.
  void destroy();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace widgets
