/*
 * Finds the package's texts, either from a provider above a context or by locale, where only the
 * language part counts and English and Dutch exist.
 */
#include "pkg_widgets/pkg_widgets_text.hpp"

#include "pkg_core/vx_exception.hpp"
#include "pkg_state_management/vx_provider.hpp"

std::shared_ptr<PkgWidgetsText> PkgWidgetsText::of(const VXContext& context) {
  auto found = VXProvider::of<PkgWidgetsText>(context);
  if (!found) throw vx::Exception("PkgWidgetsText not found above this place");
  return found;
}

// Cuts at the first separator, so "nl_BE" gives "nl" and "iw-IL" gives "he"; without a separator
// the whole text is the code. Case is kept, so "EN" matches no language.
std::string languageCodeOf(std::string_view locale) {
  const auto end = locale.find_first_of("_-.@");
  std::string code(locale.substr(0, end));
  // Outdated codes count as their current ones.
  if (code == "iw") return "he";
  if (code == "in") return "id";
  if (code == "ji") return "yi";
  return code;
}

std::shared_ptr<PkgWidgetsText> lookupPkgWidgetsText(std::string_view locale) {
  const std::string code = languageCodeOf(locale);
  if (code == "en") return std::make_shared<PkgWidgetsTextEn>();
  if (code == "nl") return std::make_shared<PkgWidgetsTextNl>();
  throw vx::Exception(
      "PkgWidgetsText.delegate failed to load unsupported locale \"" + std::string(locale) +
      "\". This is likely an issue with the localizations generation tool. Please file an issue "
      "with the texts of this package and the locale.");
}

// Must accept the same codes as lookupPkgWidgetsText, which throws for the rest; a new language
// goes into both.
bool PkgWidgetsTextDelegate::isSupported(std::string_view locale) const {
  const std::string code = languageCodeOf(locale);
  return code == "en" || code == "nl";
}
