/*
 * Reduces a locale name to its lower-case language code and replaces withdrawn codes:
 * "iw_IL.UTF-8" is cut to "iw" and becomes "he", while "en-US" gives "en", which is not in the
 * table.
 */
#include "pkg_simple_runner/locale_language.hpp"

#include <algorithm>
#include <cctype>
#include <map>

namespace LocaleLanguage {

std::string languageCode(const std::string& locale) {
  std::string code = locale.substr(0, locale.find_first_of("_-.@"));
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::map<std::string, std::string> withdrawn = {
      {"iw", "he"}, {"in", "id"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}};
  const auto it = withdrawn.find(code);
  return it == withdrawn.end() ? code : it->second;
}

}  // namespace LocaleLanguage
