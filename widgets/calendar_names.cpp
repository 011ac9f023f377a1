#include "widgets/calendar_names.h"

#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace widgets {

namespace {

// The value of the environment variable, empty when it is not set.
std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// "ja_JP.UTF-8@x" -> "ja_JP"; "C" and "POSIX" -> "en".
std::string bare_locale(const std::string& name) {
  std::string bare = name.substr(0, name.find_first_of(".@"));
  if (bare.empty() || bare == "C" || bare == "POSIX") return "en";
  return bare;
}

std::string utf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

// The symbols for the locale, or null when ICU would only fall back to
// another language (its root data or the process's default locale).
std::unique_ptr<icu::DateFormatSymbols> symbols_for(const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  auto symbols = std::make_unique<icu::DateFormatSymbols>(locale, status);
  if (U_FAILURE(status)) return nullptr;
  const icu::Locale valid = symbols->getLocale(ULOC_VALID_LOCALE, status);
  if (U_FAILURE(status) || std::strcmp(valid.getLanguage(), locale.getLanguage()) != 0) return nullptr;
  return symbols;
}

CalendarNames names_from(const icu::DateFormatSymbols& symbols) {
  CalendarNames names;
  int32_t count = 0;
  const icu::UnicodeString* months =
      symbols.getMonths(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
  for (int32_t i = 0; i < 12 && i < count; ++i) names.months.push_back(utf8(months[i]));
  // ICU counts weekdays from 1 = Sunday; index 0 is unused.
  const icu::UnicodeString* days =
      symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::SHORT);
  for (int32_t i = 0; i < 7 && i + 1 < count; ++i) names.weekdays.push_back(utf8(days[(i + 1) % 7 + 1]));
  return names;
}

}  // namespace

std::string calendar_locale_from_env() {
  std::string language = env("LANGUAGE");
  language = language.substr(0, language.find(':'));
  for (const std::string& value : {language, env("LC_ALL"), env("LC_CTYPE"), env("LANG")}) {
    if (!value.empty()) return bare_locale(value);
  }
  return "en";
}

CalendarNames calendar_names_for(const std::string& locale) {
  auto symbols = symbols_for(icu::Locale(locale.c_str()));
  if (!symbols) symbols = symbols_for(icu::Locale::getEnglish());
  CalendarNames names;
  if (symbols) names = names_from(*symbols);
  if (names.months.size() != 12 || names.weekdays.size() != 7) {
    names = CalendarNames{{"January", "February", "March", "April", "May", "June", "July", "August", "September",
                           "October", "November", "December"},
                          {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"}};
  }
  return names;
}

CalendarNames calendar_names() { return calendar_names_for(calendar_locale_from_env()); }

}  // namespace widgets
