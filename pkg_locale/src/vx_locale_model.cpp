/*
 * Keeps the interface language in Intl's global default, so model instances share one language,
 * while the currency formatter and the listeners belong to each model. Start-up searches the
 * system locale, then asks the application for the stored choice, and ends by renewing the
 * formatter and telling the listeners. A chosen language goes through setLocale, which first
 * replaces unsupported values and renews the formatter, then compares, stores and notifies.
 */
#include "pkg_locale/vx_locale_model.hpp"

#include <unicode/decimfmt.h>

#include <exception>

#include "pkg_core/string_extension.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_core/vx_tracer_mixin.hpp"
#include "pkg_core_ui/i_application.hpp"
#include "pkg_core_ui/vx_navigator_key.hpp"
#include "pkg_locale/intl.hpp"
#include "pkg_state_management/vx_provider.hpp"

namespace {

constexpr const char* kDutch = "nl_NL";
constexpr const char* kEnglish = "en_US";
constexpr const char* kCookieKey = "userlocale";

bool isSupported(const std::string& locale) { return locale == kDutch || locale == kEnglish; }

// Fills a gap only: a default that is already set stays, so start-up can run this after an error
// and again on completion.
void defaultToDutchWhenUnset() {
  if (!Intl::defaultLocale()) Intl::setDefaultLocale(kDutch);
}

}  // namespace

vx::Future<void> IntlHelper::prepare(const std::string&) { return vx::Future<void>::value(); }

VXLocaleModel::VXLocaleModel()
    : logger_(vx::Logger::get("VXLocaleModel")), intlHelper_(std::make_unique<IntlHelper>()) {}

VXLocaleModel::~VXLocaleModel() = default;

const std::vector<VXLocaleInfo>& VXLocaleModel::locales() {
  static const std::vector<VXLocaleInfo> all{{kDutch}, {kEnglish}};
  return all;
}

const std::vector<icu::Locale>& VXLocaleModel::supportedLocales() {
  // Built once, on first use, in the order of locales().
  static const std::vector<icu::Locale> all = [] {
    std::vector<icu::Locale> list;
    for (const VXLocaleInfo& info : locales()) list.push_back(info.toLocale());
    return list;
  }();
  return all;
}

std::string VXLocaleModel::locale() const {
  return Intl::defaultLocale().value_or(Intl::systemLocale());
}

std::string VXLocaleModel::language() const { return StringExtension::beforeFirst(locale(), "_"); }

std::string VXLocaleModel::country() const { return StringExtension::afterLast(locale(), "_"); }

icu::Locale VXLocaleModel::localeObject() const {
  return icu::Locale(language().c_str(), country().c_str());
}

void VXLocaleModel::setLocale(std::string value) {
  if (!isSupported(value)) value = kDutch;
  // Done before the early return below, because another model may already have set the same global
  // default while this model's formatter still follows an older one.
  renewCurrencyFormatter(value);
  if (Intl::defaultLocale() == value) return;
  Intl::setDefaultLocale(value);
  // The microtask holds the flag weakly. A strong reference would keep the flag alive after the
  // model and let the callback reach a destroyed object.
  std::weak_ptr<bool> alive = alive_;
  intlHelper_->prepare(value).then([this, alive] {
    vx::scheduleMicrotask([this, alive] {
      if (alive.lock()) notifyListeners();
    });
  });
  notifyListeners();
}

vx::Future<void> VXLocaleModel::initLocale() {
  logger_.info("initlocale");
  renewCurrencyFormatter(kDutch);
  vx::Future<void> chain = vx::Future<void>::value();
  // The catch block takes what is thrown while the chain is being built; failures carried by the
  // futures go to catchError instead.
  try {
    chain =
        Intl::findSystemLocale()
            .then([this](const std::string& systemLocale) { return ON_LocaleFound(systemLocale); })
            .catchError([this](std::exception_ptr error) {
              logger_.info(vx::exceptionText(error));
              defaultToDutchWhenUnset();
            })
            .whenComplete(defaultToDutchWhenUnset);
  } catch (...) {
    logger_.info(vx::exceptionText(std::current_exception()));
    defaultToDutchWhenUnset();
  }
  // Joins both paths, so the listeners hear of the end of start-up even when the language did not
  // change.
  return chain.then([this] {
    renewCurrencyFormatter(locale());
    notifyListeners();
  });
}

vx::Future<void> VXLocaleModel::ON_LocaleFound(const std::string& systemLocale) {
  VXTracerMixin::trace(logger_);
  auto finish = [this] {
    // While no default is set, locale() returns the system text. A system "de_DE" without an
    // application is therefore caught here and becomes Dutch.
    if (!isSupported(locale())) setLocale(kDutch);
    logger_.info("Locale:  " + locale());
  };
  std::shared_ptr<IApplication> application;
  if (const auto& context = navigatorKey().currentContext()) {
    application = VXProvider::maybeOf<IApplication>(*context);
  }
  if (!application) {
    finish();
    return vx::Future<void>::value();
  }
  return application->getCookie(kCookieKey)
      .then([this, systemLocale](const std::string& cookie) {
        // An empty cookie means that nothing was stored. A stored text skips the normalising, so
        // "fr_FR" reaches setLocale as it is and ends as "nl_NL".
        setLocale(cookie.empty() ? normalizeLocale(systemLocale) : cookie);
      })
      .catchError([this](std::exception_ptr) {
        logger_.severe("NO COOKIE");
        renewCurrencyFormatter(locale());
      })
      .then(finish);
}

std::string VXLocaleModel::normalizeLocale(const std::string& text) {
  if (text.size() < 6) return text;
  // "nl_Latn_NL" has ten characters and becomes "nl_NL". The result is not checked here; setLocale
  // does that.
  return text.substr(0, 2) + "_" + text.substr(text.size() - 2);
}

void VXLocaleModel::renewCurrencyFormatter(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createCurrencyInstance(
      icu::Locale::createFromName(locale.c_str()), status));
  // On failure the earlier formatter stays in use, or none if no call has succeeded yet.
  if (U_FAILURE(status) || !format) return;
  if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(format.get())) {
    // The symbols are copied, changed and set back. Both currency signs are blanked, the local one
    // and the international code, so neither appears beside the amount.
    icu::DecimalFormatSymbols symbols(*decimal->getDecimalFormatSymbols());
    symbols.setSymbol(icu::DecimalFormatSymbols::kCurrencySymbol, icu::UnicodeString());
    symbols.setSymbol(icu::DecimalFormatSymbols::kIntlCurrencySymbol, icu::UnicodeString());
    decimal->setDecimalFormatSymbols(symbols);
  }
  // Equal limits fix the number of decimals: 3.5 is padded with a zero and 3.456 is rounded.
  format->setMinimumFractionDigits(2);
  format->setMaximumFractionDigits(2);
  currencyFormatter_ = std::move(format);
}
