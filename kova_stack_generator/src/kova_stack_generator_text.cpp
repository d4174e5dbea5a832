/*
 * Supplies the texts in English or Dutch, either from the provider reached through a context or by
 * locale, where the language code picks one of two shared instances.
 */
#include "kova_stack_generator/kova_stack_generator_text.hpp"

#include <stdexcept>

#include "pkg_simple_runner/locale_language.hpp"
#include "pkg_state_management/vx_provider.hpp"

const KovaStackGeneratorText& KovaStackGeneratorText::of(const VXContext& context) {
  return *VXProvider::of<KovaStackGeneratorText>(context);
}

const KovaStackGeneratorTextEn& KovaStackGeneratorTextEn::instance() {
  // Built on the first call, and once even when threads arrive together, so callers can hold the
  // reference instead of a copy.
  static const KovaStackGeneratorTextEn texts;
  return texts;
}

const KovaStackGeneratorTextNl& KovaStackGeneratorTextNl::instance() {
  static const KovaStackGeneratorTextNl texts;
  return texts;
}

const KovaStackGeneratorText& lookupKovaStackGeneratorText(const std::string& locale) {
  const std::string language = LocaleLanguage::languageCode(locale);
  if (language == "en") return KovaStackGeneratorTextEn::instance();
  if (language == "nl") return KovaStackGeneratorTextNl::instance();
  throw std::invalid_argument("KovaStackGeneratorText delegate: unsupported locale \"" + locale +
                              "\"");
}
