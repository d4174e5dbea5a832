#include "pkg_simple_runner/simple_runner_text.hpp"

#include <stdexcept>

#include "pkg_simple_runner/locale_language.hpp"
#include "pkg_state_management/vx_provider.hpp"

const SimpleRunnerText& SimpleRunnerText::of(const VXContext& context) {
  return *VXProvider::of<SimpleRunnerText>(context);
}

const SimpleRunnerTextEn& SimpleRunnerTextEn::instance() {
  static const SimpleRunnerTextEn texts;
  return texts;
}

const SimpleRunnerTextNl& SimpleRunnerTextNl::instance() {
  static const SimpleRunnerTextNl texts;
  return texts;
}

const SimpleRunnerText& lookupSimpleRunnerText(const std::string& locale) {
  const std::string language = LocaleLanguage::languageCode(locale);
  if (language == "en") return SimpleRunnerTextEn::instance();
  if (language == "nl") return SimpleRunnerTextNl::instance();
  throw std::invalid_argument("SimpleRunnerText: unsupported locale \"" + locale +
                              "\"; supported are en and nl.");
}
