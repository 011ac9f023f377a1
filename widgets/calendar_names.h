// Month and weekday names for the drop-down calendar, in the language the
// environment asks for, taken from ICU's locale data.
#pragma once

#include <string>
#include <vector>

namespace widgets {

struct CalendarNames {
  std::vector<std::string> months;    // 12 standalone month names, January first
  std::vector<std::string> weekdays;  // 7 short weekday names, Monday first
};

// The locale the environment names: the first non-empty of LANGUAGE (its
// first colon-separated item), LC_ALL, LC_CTYPE and LANG, without its
// ".charset" and "@modifier" parts ("ja_JP.UTF-8" gives "ja_JP").  "C" and
// "POSIX" give "en", and so does an environment that names none.
std::string calendar_locale_from_env();

// The names for the locale ("ja_JP", "de", ...).  English when ICU has no
// data for the locale's language.
CalendarNames calendar_names_for(const std::string& locale);

// The names for calendar_locale_from_env().
CalendarNames calendar_names();

}  // namespace widgets
