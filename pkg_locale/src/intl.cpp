/*
 * Holds the process-wide locale state behind free functions: an optional default, the last known
 * system locale and a replaceable finder. Setting the default also moves ICU's own default. A
 * successful search overwrites the system locale, while a failed one leaves the earlier text in
 * place.
 */
#include "pkg_locale/intl.hpp"

#include <unicode/locid.h>

#include <cstdlib>

#include "pkg_core/vx_exception.hpp"

namespace Intl {
namespace {

struct State {
  std::optional<std::string> defaultLocale;
  std::string systemLocale = "en_US";
  std::function<vx::Future<std::string>()> finder;
};

State& state() {
  static State s;
  return s;
}

vx::Future<std::string> findInEnvironment() {
  // The first variable that is set and not empty wins, so LC_ALL=nl_NL.UTF-8 hides LANG=en_US. The
  // value is passed on whole, with any encoding suffix.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0')
      return vx::Future<std::string>::value(std::string(value));
  }
  return vx::Future<std::string>::error(
      std::make_exception_ptr(vx::StateError("No system locale found")));
}

}  // namespace

std::optional<std::string> defaultLocale() { return state().defaultLocale; }

void setDefaultLocale(const std::string& locale) {
  // Stored as given, while ICU gets its own parsed form on the next lines.
  state().defaultLocale = locale;
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale::createFromName(locale.c_str()), status);
}

std::string systemLocale() { return state().systemLocale; }

vx::Future<std::string> findSystemLocale() {
  auto found = state().finder ? state().finder() : findInEnvironment();
  return found.then([](const std::string& locale) {
    state().systemLocale = locale;
    return locale;
  });
}

void setSystemLocaleFinder(std::function<vx::Future<std::string>()> finder) {
  state().finder = std::move(finder);
}

void resetForTesting() {
  state().defaultLocale.reset();
  state().systemLocale = "en_US";
  state().finder = nullptr;
}

}  // namespace Intl
