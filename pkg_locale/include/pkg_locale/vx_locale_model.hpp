#pragma once

#include <unicode/locid.h>
#include <unicode/numfmt.h>

#include <memory>
#include <string>
#include <vector>

#include "pkg_core/async/future.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_locale/vx_locale_info.hpp"
#include "pkg_state_management/vx_change_notifier.hpp"

// Prepares the formatting data of a locale; there is nothing to prepare for ours.
class IntlHelper {
 public:
  vx::Future<void> prepare(const std::string& locale);
};

// The interface language: Dutch or English, kept as the formatting library's default locale.
class VXLocaleModel : public VXChangeNotifier {
 public:
  VXLocaleModel();
  ~VXLocaleModel() override;

  // nl_NL first, then en_US.
  static const std::vector<VXLocaleInfo>& locales();
  static const std::vector<icu::Locale>& supportedLocales();

  // The default locale, or the system's while none is set.
  std::string locale() const;
  std::string language() const;
  std::string country() const;
  icu::Locale localeObject() const;

  // Anything unsupported becomes "nl_NL". Tells the listeners at once and once more in a
  // microtask when the default changes; tells nobody when it stays.
  void setLocale(std::string value);

  // Start-up: the stored choice ("userlocale"), else the system's language, else Dutch. Never
  // fails; every error is logged and ends in "nl_NL".
  vx::Future<void> initLocale();

  const IntlHelper& intlHelper() const { return *intlHelper_; }

  // A text shorter than 6 characters as it is; else its first two characters, "_" and its last two.
  static std::string normalizeLocale(const std::string& text);

 private:
  vx::Future<void> ON_LocaleFound(const std::string& systemLocale);
  void renewCurrencyFormatter(const std::string& locale);

  vx::Logger& logger_;
  const std::unique_ptr<IntlHelper> intlHelper_;
  std::unique_ptr<icu::NumberFormat> currencyFormatter_;
  // Microtasks scheduled by setLocale check it, so a model that is gone is left alone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
