#pragma once

#include <string>

namespace LocaleLanguage {

// The language code of a locale text ("nl_NL", "en-US.UTF-8", "iw"), lower-cased, with withdrawn
// ISO 639 codes replaced by their successors ("iw" becomes "he").
std::string languageCode(const std::string& locale);

}  // namespace LocaleLanguage
