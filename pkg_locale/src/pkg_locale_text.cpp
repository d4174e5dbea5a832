/*
 * Picks the English or Dutch text object by the language part that ICU reads from the given text,
 * so "nl_NL" is matched as "nl". The support check and the load share that mapping and therefore
 * accept the same languages.
 */
#include "pkg_locale/pkg_locale_text.hpp"

#include <unicode/locid.h>

#include "pkg_core/vx_exception.hpp"
#include "pkg_state_management/vx_provider.hpp"

namespace {

// ICU maps deprecated language codes ("iw", "in") to their current ones.
std::string currentLanguage(const std::string& language) {
  return icu::Locale(language.c_str()).getLanguage();
}

}  // namespace

std::shared_ptr<PkgLocaleText> PkgLocaleText::of(const VXContext& context) {
  return VXProvider::of<PkgLocaleText>(context);
}

bool PkgLocaleTextDelegate::isSupported(const std::string& language) const {
  const std::string current = currentLanguage(language);
  return current == "en" || current == "nl";
}

vx::Future<std::shared_ptr<PkgLocaleText>> PkgLocaleTextDelegate::load(
    const std::string& language) const {
  using Result = vx::Future<std::shared_ptr<PkgLocaleText>>;
  const std::string current = currentLanguage(language);
  if (current == "en") return Result::value(std::make_shared<PkgLocaleTextEn>());
  if (current == "nl") return Result::value(std::make_shared<PkgLocaleTextNl>());
  // The message quotes the language as the caller wrote it, not the mapped code. The failure
  // travels inside the future instead of being thrown.
  return Result::error(std::make_exception_ptr(
      vx::UnsupportedError("Unsupported locale \"" + language + "\" for PkgLocaleText")));
}
