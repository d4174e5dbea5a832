/*
 * Gives access to the Dutch and English texts, by context through the provider or by locale
 * through a lookup that returns one of two shared instances.
 */
#include "kovaslip/kova_duvivedor_text.hpp"

#include <stdexcept>

#include "kovaslip/kova_duvivedor_text_en.hpp"
#include "kovaslip/kova_duvivedor_text_nl.hpp"
#include "pkg_simple_runner/locale_language.hpp"
#include "pkg_state_management/vx_provider.hpp"

const KovaDuvivedorText& KovaDuvivedorText::of(const VXContext& context) {
  return *VXProvider::of<KovaDuvivedorText>(context);
}

const KovaDuvivedorTextEn& KovaDuvivedorTextEn::instance() {
  static const KovaDuvivedorTextEn texts;
  return texts;
}

const KovaDuvivedorTextNl& KovaDuvivedorTextNl::instance() {
  static const KovaDuvivedorTextNl texts;
  return texts;
}

const KovaDuvivedorText& lookupKovaDuvivedorText(const std::string& locale) {
  const std::string language = LocaleLanguage::languageCode(locale);
  if (language == "en") return KovaDuvivedorTextEn::instance();
  if (language == "nl") return KovaDuvivedorTextNl::instance();
  // There is no fallback language: any code other than en or nl throws, and the message quotes the
  // full locale as it was passed in.
  throw std::invalid_argument("KovaDuvivedorText delegate: unsupported locale \"" + locale + "\"");
}
