// Calendar dates without a time of day: the proleptic Gregorian calendar of
// years 1 to 9999, the "%Y-%m-%d" text form the database keeps dates in, and
// the arithmetic a month calendar needs.  No toolkit involved.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace widgets {

struct Date {
  int year = 1970;
  int month = 1;  // 1 = January
  int day = 1;
};

bool operator==(const Date& a, const Date& b);
bool operator!=(const Date& a, const Date& b);
bool operator<(const Date& a, const Date& b);
bool operator>(const Date& a, const Date& b);
bool operator<=(const Date& a, const Date& b);
bool operator>=(const Date& a, const Date& b);

// True for the leap years of the Gregorian calendar.
bool is_leap_year(int year);

// The number of days of the month (1..12) in that year.
int days_in_month(int year, int month);

// True when d names a day that exists, in the years 1 to 9999.
bool is_valid_date(const Date& d);

// Today's date in the local time zone.
Date today();

// Reads "%Y-%m-%d": a four-digit year, "-", a month of one or two digits,
// "-", a day of one or two digits, nothing before or after, and a date that
// exists ("2024-3-5" is 5 March 2024; "2023-02-29" and "0000-01-01" are not
// dates).  nullopt when the text is not of that form.
std::optional<Date> parse_ymd(std::string_view text);

// The "%Y-%m-%d" form, zero-padded: "2024-03-05".
std::string format_ymd(const Date& d);

// The day n days after d (before it when n is negative).  The result may
// lie outside the years 1 to 9999; check it with is_valid_date.
Date add_days(const Date& d, int n);

// The month (year, month) moved by delta months, across year boundaries:
// add_months(2024, 12, 1) is (2025, 1).
std::pair<int, int> add_months(int year, int month, int delta);

// The same day delta months away, cut to the last day of a shorter month:
// 2024-01-31 plus one month is 2024-02-29.
Date add_months_clamped(const Date& d, int delta);

// The day of the week, 0 = Monday ... 6 = Sunday.
int weekday(const Date& d);

// One calendar row, Monday first; 0 marks a cell outside the month.
using Week = std::array<int, 7>;

// The rows of the month's calendar, from the week of the 1st to the week of
// the last day (four to six rows).
std::vector<Week> month_weeks(int year, int month);

}  // namespace widgets
