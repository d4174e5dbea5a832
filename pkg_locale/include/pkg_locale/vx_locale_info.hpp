#pragma once

#include <unicode/locid.h>

#include <string>

// One supported interface language, as its locale text ("nl_NL").
struct VXLocaleInfo {
  std::string locale;

  // Language from the part before the first "_", country from the part after the last "_".
  icu::Locale toLocale() const;
};
