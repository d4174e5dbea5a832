/*
 * Splits a locale text at its underscores, so "nl_NL" gives ICU language "nl" and country "NL".
 */
#include "pkg_locale/vx_locale_info.hpp"

#include "pkg_core/string_extension.hpp"

icu::Locale VXLocaleInfo::toLocale() const {
  const std::string language = StringExtension::beforeFirst(locale, "_");
  const std::string country = StringExtension::afterLast(locale, "_");
  return icu::Locale(language.c_str(), country.c_str());
}
