/*
 * Checks which locale the environment selects for the calendar and which month and weekday names
 * come from ICU for it. Each case sets its variables on a fresh ScopedLocaleEnv.
 */
#include "widgets/calendar_names.h"

#include <gtest/gtest.h>

#include "widgets/scoped_locale_env.h"

namespace {

// LC_CTYPE is read before LANG, so "POSIX" there gives "en" over LANG's ja_JP. The first item of
// LANGUAGE, "de" from "de:en", wins over LC_ALL. Empty values are skipped.
TEST(CalendarLocale, FirstVariableSetWinsWithoutCharsetAndModifier) {
  const struct {
    std::vector<std::pair<const char*, const char*>> env;
    const char* locale;
  } cases[] = {
      {{}, "en"},
      {{{"LANG", "ja_JP.UTF-8"}}, "ja_JP"},
      {{{"LANG", "de_DE@euro"}}, "de_DE"},
      {{{"LANG", "sr_RS.UTF-8@latin"}}, "sr_RS"},
      {{{"LANG", "C"}}, "en"},
      {{{"LANG", "C.UTF-8"}}, "en"},
      {{{"LC_CTYPE", "POSIX"}, {"LANG", "ja_JP.UTF-8"}}, "en"},
      {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_CTYPE", "de_DE"}, {"LANG", "ja_JP"}}, "fr_FR"},
      {{{"LANGUAGE", "de:en"}, {"LC_ALL", "ja_JP.UTF-8"}}, "de"},
      {{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "ja_JP.UTF-8"}}, "ja_JP"},
  };
  for (const auto& c : cases) {
    widgets::ScopedLocaleEnv env;
    for (const auto& [name, value] : c.env) env.set(name, value);
    EXPECT_EQ(widgets::calendar_locale_from_env(), c.locale) << c.locale;
  }
}

// For xx_YY, ICU could only offer its root data; symbols_for refuses it because the language
// differs, so the English names are used.
TEST(CalendarNames, FollowTheEnvironment) {
  const struct {
    const char* lang;  // nullptr: nothing set
    const char* january;
    const char* monday;  // nullptr: weekdays not checked (their abbreviations vary with ICU's data)
    const char* sunday;
  } cases[] =
      {
          {"ja_JP.UTF-8", "1月", "月", "日"},     {"de_DE.UTF-8", "Januar", nullptr, nullptr},
          {nullptr, "January", "Mo", "Su"},       {"C", "January", "Mo", "Su"},
          {"xx_YY.UTF-8", "January", "Mo", "Su"},  // no data: English, not the root locale's "M01"
      };
  for (const auto& c : cases) {
    widgets::ScopedLocaleEnv env;
    if (c.lang) env.set("LANG", c.lang);
    widgets::CalendarNames names = widgets::calendar_names();
    // These assertions stop the case before any index is read from a short list.
    ASSERT_EQ(names.months.size(), 12u);
    ASSERT_EQ(names.weekdays.size(), 7u);
    EXPECT_EQ(names.months[0], c.january) << (c.lang ? c.lang : "(none)");
    // weekdays[0] is Monday and weekdays[6] is Sunday.
    if (c.monday) {
      EXPECT_EQ(names.weekdays[0], c.monday) << (c.lang ? c.lang : "(none)");
      EXPECT_EQ(names.weekdays[6], c.sunday) << (c.lang ? c.lang : "(none)");
    }
  }
}

// months[11] is December; weekdays[5] is Saturday because the list starts on Monday.
TEST(CalendarNames, JapaneseMonthsAreNumbered) {
  widgets::CalendarNames names = widgets::calendar_names_for("ja_JP");
  EXPECT_EQ(names.months[11], "12月");
  EXPECT_EQ(names.weekdays[5], "土");
}

}  // namespace
