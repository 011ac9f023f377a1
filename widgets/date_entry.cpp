#include "widgets/date_entry.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "widgets/calendar_popup.h"

namespace widgets {

struct DateEntry::State {
  tk::Widget frame, entry, button;
  Date last;  // the last valid date the field showed
  std::unique_ptr<CalendarPopup> calendar;
  // The field's commands, deleted when its frame is destroyed: they hold
  // the state, which goes with the last of them and the last handle.
  std::shared_ptr<tk::Commands> commands;
  bool gone = false;  // the Tk widgets were destroyed

  // Registers a handler of the field as a command that lives as long as its frame.
  static std::string action(const std::shared_ptr<State>& self, std::function<void(State&)> f) {
    return self->commands->add([self, f = std::move(f)](const std::vector<tk::Obj>&) { f(*self); });
  }
  // Creates the frame, the entry and the button, and binds their events.
  static void build(const std::shared_ptr<State>& self, const tk::Widget& parent, int width);
  // Creates the (still unbuilt) calendar.
  static void attach_calendar(const std::shared_ptr<State>& self, const DateEntryOptions& options);

  // Replaces the entry's text.
  void show(const Date& d) {
    entry.call({"delete", 0, "end"});
    entry.call({"insert", 0, format_ymd(d)});
  }
  // Reads the text as a date, or falls back to the last one; the entry then
  // shows the result in its canonical form.
  Date parse() {
    const std::string text = entry.call_str({"get"});
    if (auto d = parse_ymd(text)) last = *d;
    if (text != format_ymd(last)) show(last);
    return last;
  }
  void drop_down() { calendar->open(parse()); }
  // The drop-down button: opens the calendar, or closes it when open.
  void toggle() {
    if (calendar->is_open())
      calendar->close();
    else
      drop_down();
  }
};

void DateEntry::State::build(const std::shared_ptr<State>& self, const tk::Widget& parent, int width) {
  State& s = *self;
  s.frame = tk::Widget::create(parent, "frame");
  std::weak_ptr<State> weak = self;
  s.commands = tk::commands_for(s.frame, [weak] {
    if (auto st = weak.lock()) st->gone = true;
  });
  s.entry = tk::Widget::create_named(s.frame, "entry", "entry", {"-width", width});
  s.button = tk::Widget::create_named(s.frame, "button", "button",
                                      {"-text", "\u25bc", "-padx", 2, "-pady", 0, "-takefocus", 0, "-command",
                                       action(self, [](State& st) { st.toggle(); })});
  s.entry.pack({"-side", "left", "-fill", "both", "-expand", 1});
  s.button.pack({"-side", "left", "-fill", "y"});

  std::string parse = action(self, [](State& st) { st.parse(); });
  s.entry.bind("<FocusOut>", parse);
  s.entry.bind("<Key-Return>", parse);
  s.entry.bind("<Alt-Key-Down>", action(self, [](State& st) { st.drop_down(); }));
}

void DateEntry::State::attach_calendar(const std::shared_ptr<State>& self, const DateEntryOptions& options) {
  // Weak: the field owns its calendar, so a strong reference would be a cycle.
  std::weak_ptr<State> weak = self;
  self->calendar = std::make_unique<CalendarPopup>(
      CalendarSite{self->frame, self->entry, self->button},
      CalendarLook{options.header_background, options.header_foreground, options.border_width}, [weak](const Date& d) {
        if (auto st = weak.lock(); st && !st->gone) {
          st->last = d;
          st->show(d);
        }
      });
}

DateEntry::DateEntry(const tk::Widget& parent, const DateEntryOptions& options) : state_(std::make_shared<State>()) {
  if (options.date_pattern != "yyyy-mm-dd")
    throw std::invalid_argument("unsupported date pattern: " + options.date_pattern);
  State::build(state_, parent, options.width);
  State::attach_calendar(state_, options);
  state_->last = today();
  state_->show(state_->last);
}

tk::Widget& DateEntry::widget() { return state_->frame; }

const tk::Widget& DateEntry::entry() const { return state_->entry; }

const tk::Widget& DateEntry::button() const { return state_->button; }

void DateEntry::set_date(const Date& d) {
  if (!is_valid_date(d)) throw std::invalid_argument("not a calendar date: " + format_ymd(d));
  state_->show(d);
  state_->last = d;
}

Date DateEntry::get_date() { return state_->parse(); }

std::string DateEntry::get() const { return state_->entry.call_str({"get"}); }

void DateEntry::drop_down() { state_->drop_down(); }

void DateEntry::close_calendar() { state_->calendar->close(); }

bool DateEntry::calendar_open() const { return state_->calendar->is_open(); }

std::pair<int, int> DateEntry::shown_month() const { return state_->calendar->shown_month(); }

void DateEntry::pick_day(int day) { state_->calendar->pick_day(day); }

const tk::Widget& DateEntry::calendar() const { return state_->calendar->toplevel(); }

const tk::Widget& DateEntry::calendar_header() const { return state_->calendar->header(); }

void DateEntry::destroy() { state_->frame.destroy(); }

}  // namespace widgets
