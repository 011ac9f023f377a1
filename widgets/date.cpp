/*
 * Implements the date arithmetic declared in date.h. Comparisons order dates by the tuple (year,
 * month, day). A serial day count since 1970-01-01 underlies add_days and weekday, while month
 * steps use a linear month index instead. Parsing walks a shared position cursor that each reader
 * advances, then validates the whole date, and month_weeks places each day from the weekday of the
 * 1st.
 */
#include "widgets/date.h"

#include <cstdio>
#include <ctime>
#include <tuple>

namespace widgets {

namespace {

// Tuple comparison is lexicographic, so the year decides first, then the month, then the day;
// out-of-range fields still compare.
std::tuple<int, int, int> key(const Date& d) { return {d.year, d.month, d.day}; }

// Days since 1970-01-01 of a proleptic Gregorian date (negative before it).
// Counts in 400-year eras whose years start on 1 March, so that the leap
// day falls at the end of a year.
long days_from_civil(int y, int m, int d) {
  // January and February count as the last months of the previous year, so the year starts on 1
  // March: 2024-02-29 is handled as year 2023.
  y -= m <= 2;
  // Rounds down for negative years, so year -1 falls in era -1, not era 0.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // Day of the March-based year; (153 * index + 2) / 5 sums the 31/30-day month lengths: March 1
  // gives 0, April 1 gives 31.
  const long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01: y = 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 =
  // 719468, so the result is 0.
  return era * 146097 + doe - 719468;
}

// The inverse of days_from_civil.
Date civil_from_days(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  // The three divisions remove the leap days already counted, giving the year of the era, 0 to
  // 399.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Adds back the year taken from January and February on the way in.
  return Date{static_cast<int>(yoe + era * 400 + (month <= 2)), month, day};
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads between min_digits and max_digits ASCII digits at text[pos...],
// advancing pos; nullopt when fewer than min_digits are there.
std::optional<int> read_number(std::string_view text, std::size_t& pos, std::size_t min_digits,
                               std::size_t max_digits) {
  int value = 0;
  std::size_t n = 0;
  while (n < max_digits && pos < text.size() && is_digit(text[pos])) {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++n;
  }
  // Digits already read stay consumed. A fifth year digit is left unread, so in "20245-1-1" the
  // '-' check that follows fails.
  if (n < min_digits) return std::nullopt;
  return value;
}

// Consumes the character c at text[pos]; false when it is not there.
bool read_char(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

bool operator==(const Date& a, const Date& b) { return key(a) == key(b); }
bool operator!=(const Date& a, const Date& b) { return key(a) != key(b); }
bool operator<(const Date& a, const Date& b) { return key(a) < key(b); }
bool operator>(const Date& a, const Date& b) { return key(a) > key(b); }
bool operator<=(const Date& a, const Date& b) { return key(a) <= key(b); }
bool operator>=(const Date& a, const Date& b) { return key(a) >= key(b); }

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && is_leap_year(year)) return 29;
  return lengths[month - 1];
}

bool is_valid_date(const Date& d) {
  // The month range is checked before days_in_month, and && stops at the first false test, so its
  // table is only indexed with months 1 to 12.
  return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= days_in_month(d.year, d.month);
}

Date today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::optional<Date> parse_ymd(std::string_view text) {
  std::size_t pos = 0;
  auto year = read_number(text, pos, 4, 4);
  if (!year || !read_char(text, pos, '-')) return std::nullopt;
  auto month = read_number(text, pos, 1, 2);
  if (!month || !read_char(text, pos, '-')) return std::nullopt;
  auto day = read_number(text, pos, 1, 2);
  // Rejects trailing text. Leading text is already rejected, because the year needs four digits at
  // position 0.
  if (!day || pos != text.size()) return std::nullopt;
  Date d{*year, *month, *day};
  if (!is_valid_date(d)) return std::nullopt;
  return d;
}

std::string format_ymd(const Date& d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

Date add_days(const Date& d, int n) { return civil_from_days(days_from_civil(d.year, d.month, d.day) + n); }

std::pair<int, int> add_months(int year, int month, int delta) {
  // A month count from January of year 0: (2024, 12, +1) gives 24288 + 11 + 1 = 24300, which is
  // (2025, 1).
  long index = static_cast<long>(year) * 12 + (month - 1) + delta;
  long y = index >= 0 ? index / 12 : (index - 11) / 12;
  return {static_cast<int>(y), static_cast<int>(index - y * 12) + 1};
}

Date add_months_clamped(const Date& d, int delta) {
  auto [year, month] = add_months(d.year, d.month, delta);
  int last = days_in_month(year, month);
  return Date{year, month, d.day < last ? d.day : last};
}

int weekday(const Date& d) {
  // 1970-01-01 was a Thursday (3 when Monday is 0).
  long z = days_from_civil(d.year, d.month, d.day);
  // In C++, % of a negative z is negative, so 7 is added first: 1969-12-31 has z = -1, and (-1 + 7
  // + 3) % 7 = 2 is a Wednesday.
  return static_cast<int>(((z % 7) + 7 + 3) % 7);
}

std::vector<Week> month_weeks(int year, int month) {
  std::vector<Week> weeks;
  // Day 1 starts in its weekday column; the cells before it stay 0.
  int column = weekday(Date{year, month, 1});
  Week row{};
  for (int day = 1; day <= days_in_month(year, month); ++day) {
    row[column] = day;
    if (++column == 7) {
      weeks.push_back(row);
      row = Week{};
      column = 0;
    }
  }
  // A month that does not end on a Sunday leaves a partial last row.
  if (column != 0) weeks.push_back(row);
  return weeks;
}

}  // namespace widgets
