/*
 * Table-driven tests of the date helpers: strict parsing and zero-padded formatting of
 * year-month-day text, leap-year month lengths, ordering, month and day arithmetic, Monday-based
 * weekdays and the month grid. Each failure message carries the input, so the failing row can be
 * told apart.
 */
#include "widgets/date.h"

#include <gtest/gtest.h>

#include <ostream>

namespace widgets {
// Lets GoogleTest print dates in failure messages.
std::ostream& operator<<(std::ostream& os, const Date& d) { return os << format_ymd(d); }
}  // namespace widgets

namespace {

using widgets::Date;

TEST(DateParse, ReadsTheYearMonthDayForm) {
  const struct {
    const char* text;
    Date date;
  } cases[] = {
      {"2024-03-05", {2024, 3, 5}},   {"2024-02-29", {2024, 2, 29}}, {"2024-3-5", {2024, 3, 5}},
      {"2024-12-31", {2024, 12, 31}}, {"0001-01-01", {1, 1, 1}},     {"9999-12-31", {9999, 12, 31}},
      {"2000-02-29", {2000, 2, 29}},  {"0999-7-09", {999, 7, 9}},
  };
  for (const auto& c : cases) {
    auto parsed = widgets::parse_ymd(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.date) << c.text;
  }
}

// Each text breaks one rule: a day past its month (2023 is no leap year, and 1900 is a century not
// divisible by 400), a missing or zero field, a year not of four digits, a three-digit month or
// day, a wrong separator, a leading or trailing blank or newline, a sign, full-width digits or
// trailing characters.
TEST(DateParse, RefusesEverythingElse) {
  for (const char* text :
       {"2023-02-29",   "2024-02-30", "2024/03/05", "0000-00-00", "0000-01-01", " 2024-03-05", "2024-03-05 ",
        "12024-01-01",  "024-01-01",  "",           "2024-13-01", "2024-00-10", "2024-01-00",  "2024-001-01",
        "2024-01-001",  "1900-02-29", "2024-04-31", "2024-03-",   "2024--05",   "+024-01-01",  "２０２４-03-05",
        "2024-03-05\n", "2024-03-05x"}) {
    EXPECT_FALSE(widgets::parse_ymd(text).has_value()) << '"' << text << '"';
  }
}

TEST(DateFormat, ZeroPadsAndReadsBack) {
  EXPECT_EQ(widgets::format_ymd({2024, 3, 5}), "2024-03-05");
  EXPECT_EQ(widgets::format_ymd({999, 12, 1}), "0999-12-01");
  // Formatting and then parsing must give back the same Date, at both ends of the range and on a
  // leap day.
  for (Date d : {Date{2024, 2, 29}, Date{1, 1, 1}, Date{9999, 12, 31}})
    EXPECT_EQ(widgets::parse_ymd(widgets::format_ymd(d)), d);
}

TEST(DateCalendar, MonthLengthsFollowTheLeapYearRule) {
  const struct {
    int year, month, days;
  } cases[] = {{2024, 2, 29}, {2023, 2, 28},  {1900, 2, 28}, {2000, 2, 29},
               {2024, 4, 30}, {2024, 12, 31}, {2024, 1, 31}};
  for (const auto& c : cases) EXPECT_EQ(widgets::days_in_month(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(DateCalendar, ComparesInCalendarOrder) {
  // The extra parentheses keep the commas inside the braces from splitting the macro arguments.
  EXPECT_LT((Date{2023, 12, 31}), (Date{2024, 1, 1}));
  EXPECT_LT((Date{2024, 1, 31}), (Date{2024, 2, 1}));
  EXPECT_GT((Date{2024, 2, 2}), (Date{2024, 2, 1}));
  EXPECT_EQ((Date{2024, 2, 2}), (Date{2024, 2, 2}));
  EXPECT_NE((Date{2024, 2, 2}), (Date{2024, 3, 2}));
}

// add_months takes a year and a month, not a Date, and does not stop at year 1: year 1, month 1
// minus one month gives year 0, month 12. For 2024-05 minus 17, going back one year and five
// months gives 2022-12.
TEST(DateCalendar, MonthStepsCrossYearBoundaries) {
  const struct {
    int year, month, delta, want_year, want_month;
  } cases[] = {{2024, 12, 1, 2025, 1}, {2024, 1, -1, 2023, 12}, {2024, 5, -17, 2022, 12},
               {2024, 5, 24, 2026, 5}, {2024, 3, 0, 2024, 3},   {1, 1, -1, 0, 12}};
  for (const auto& c : cases) {
    EXPECT_EQ(widgets::add_months(c.year, c.month, c.delta), std::make_pair(c.want_year, c.want_month))
        << c.year << "-" << c.month << " + " << c.delta;
  }
}

// A day past the end of the target month becomes that month's last day, so 29 February 2024 plus
// twelve months is 28 February 2025.
TEST(DateCalendar, SameDayInAnotherMonthIsCutToItsLength) {
  EXPECT_EQ(widgets::add_months_clamped({2024, 1, 31}, 1), (Date{2024, 2, 29}));
  EXPECT_EQ(widgets::add_months_clamped({2023, 1, 31}, 1), (Date{2023, 2, 28}));
  EXPECT_EQ(widgets::add_months_clamped({2024, 3, 31}, -1), (Date{2024, 2, 29}));
  EXPECT_EQ(widgets::add_months_clamped({2024, 2, 29}, 12), (Date{2025, 2, 28}));
  EXPECT_EQ(widgets::add_months_clamped({2024, 12, 15}, 1), (Date{2025, 1, 15}));
}

TEST(DateCalendar, DayStepsCrossMonthAndYearBoundaries) {
  const struct {
    Date from;
    int n;
    Date to;
  } cases[] = {
      {{2024, 2, 28}, 1, {2024, 2, 29}},  {{2024, 2, 29}, 1, {2024, 3, 1}},   {{2023, 2, 28}, 1, {2023, 3, 1}},
      {{2024, 12, 31}, 1, {2025, 1, 1}},  {{2024, 1, 3}, -7, {2023, 12, 27}}, {{2024, 1, 1}, 366, {2025, 1, 1}},
      {{1970, 1, 1}, -1, {1969, 12, 31}}, {{2000, 3, 1}, -1, {2000, 2, 29}},
  };
  for (const auto& c : cases) EXPECT_EQ(widgets::add_days(c.from, c.n), c.to) << c.from << " + " << c.n;
  // Stepping past 0001-01-01 or 9999-12-31 gives a Date that is_valid_date rejects.
  EXPECT_FALSE(widgets::is_valid_date(widgets::add_days({1, 1, 1}, -1)));
  EXPECT_FALSE(widgets::is_valid_date(widgets::add_days({9999, 12, 31}, 1)));
}

// 0 is Monday and 6 is Sunday.
TEST(DateCalendar, WeekdaysCountFromMonday) {
  const struct {
    Date date;
    int weekday;
  } cases[] = {{{2024, 1, 1}, 0}, {{2024, 2, 29}, 3}, {{2000, 1, 1}, 5},
               {{2024, 9, 1}, 6}, {{1, 1, 1}, 0},     {{1969, 12, 31}, 2}};
  for (const auto& c : cases) EXPECT_EQ(widgets::weekday(c.date), c.weekday) << c.date;
}

// Every day of the month appears once, in order, under its weekday.
void expect_month_grid(int year, int month, std::size_t rows) {
  std::vector<widgets::Week> weeks = widgets::month_weeks(year, month);
  EXPECT_EQ(weeks.size(), rows) << year << "-" << month;
  // next is the day the next non-zero cell must hold. Zero cells hold no day and are skipped, and
  // at the end next - 1 must equal the month's length.
  int next = 1;
  for (std::size_t r = 0; r < weeks.size(); ++r) {
    for (int c = 0; c < 7; ++c) {
      int day = weeks[r][c];
      if (day == 0) continue;
      EXPECT_EQ(day, next) << year << "-" << month << " row " << r;
      EXPECT_EQ(widgets::weekday({year, month, day}), c);
      ++next;
    }
  }
  EXPECT_EQ(next - 1, widgets::days_in_month(year, month));
}

// February 2024 starts in column 3, so its 29 days end in row 4, column 3. September 2024 starts
// on Sunday, so day 1 sits alone in row 0 and the month needs six rows.
TEST(DateCalendar, MonthGridHoldsEachDayUnderItsWeekday) {
  expect_month_grid(2024, 2, 5);  // starts on a Thursday, 29 days
  EXPECT_EQ(widgets::month_weeks(2024, 2)[0][3], 1);
  EXPECT_EQ(widgets::month_weeks(2024, 2)[4][3], 29);
  expect_month_grid(2021, 2, 4);  // Monday the 1st, 28 days: exactly four rows
  expect_month_grid(2024, 9, 6);  // Sunday the 1st, 30 days
  expect_month_grid(2024, 12, 6);
}

}  // namespace
