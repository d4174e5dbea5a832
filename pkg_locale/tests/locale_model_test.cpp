/*
 * Checks the locale model's start-up choice, notifications and text handling without a window, on
 * a fake scheduler that runs queued work when flushed. The fixture resets Intl, attaches a fake
 * application and collects the model's log lines. A start-up test then sets the system locale and
 * the cookie, builds a model and lets init run the chain to its end. The language lives in global
 * state, so a new model alone does not give a fresh start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pkg_core/async/fake_scheduler.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_core_ui/i_application.hpp"
#include "pkg_core_ui/vx_navigator_key.hpp"
#include "pkg_locale/intl.hpp"
#include "pkg_locale/vx_locale_model.hpp"
#include "pkg_state_management/vx_context.hpp"

namespace {

class FakeApplication : public IApplication {
 public:
  std::map<std::string, std::string> cookies;
  bool failReads = false;

  vx::Future<std::string> getCookie(const std::string& key) override {
    if (failReads) {
      // Fails through the future and does not throw, so the handler behind getCookie deals with it
      // and not the outer catch of initLocale.
      return vx::Future<std::string>::error(std::make_exception_ptr(vx::StateError("locked")));
    }
    auto it = cookies.find(key);
    // A missing key gives an empty text, the model's sign that nothing was stored.
    return vx::Future<std::string>::value(it == cookies.end() ? std::string() : it->second);
  }
  vx::Future<void> setCookie(const std::string& key, const std::string& value) override {
    cookies[key] = value;
    return vx::Future<void>::value();
  }
};

class LocaleModelTest : public ::testing::Test {
 protected:
  // Declared before the scope that refers to it, so it is built earlier and destroyed later.
  vx::FakeScheduler clock;
  vx::ScopedScheduler scoped{clock};
  std::shared_ptr<FakeApplication> application = std::make_shared<FakeApplication>();
  std::vector<std::string> lines;
  // Declared after lines, because the callback writes there as soon as it is subscribed. Other
  // loggers are filtered out, which lets a test rely on the first and last line.
  vx::LogSubscription logs = vx::Logger::subscribe([this](const vx::LogRecord& r) {
    if (r.loggerName == "VXLocaleModel") lines.push_back(r.message);
  });

  void SetUp() override {
    Intl::resetForTesting();
    navigatorKey().attach(VXContext().provide<IApplication>(application));
  }
  void TearDown() override {
    navigatorKey().detach();
    Intl::resetForTesting();
  }
  // nullopt makes the search itself fail and leads to the error path of initLocale. A text such as
  // "de_DE" is a successful search with an unsupported result.
  static void systemLocaleIs(std::optional<std::string> locale) {
    Intl::setSystemLocaleFinder([locale] {
      if (!locale) {
        return vx::Future<std::string>::error(
            std::make_exception_ptr(vx::StateError("no system locale")));
      }
      return vx::Future<std::string>::value(*locale);
    });
  }
  // Start-up's continuations may wait in the scheduler, so the flush comes before the checks. A
  // failed ASSERT here leaves only this helper, not the test that called it.
  void init(VXLocaleModel& model) {
    auto f = model.initLocale();
    clock.flush();
    ASSERT_TRUE(f.isCompleted());
    EXPECT_FALSE(f.hasError());
  }
};

TEST_F(LocaleModelTest, StartsInTheStoredThenTheSystemLanguageElseDutch) {
  struct Case {
    const char* name;
    std::string cookie;
    std::optional<std::string> system;
    std::string expected;
  };
  // The stored text is tried before the system's. The long system texts fail the support check
  // after being cut, so they end in the Dutch fallback whatever their language was.
  const std::vector<Case> cases = {
      {"stored English wins over the system", "en_US", "nl_NL", "en_US"},
      {"system English", "", "en_US", "en_US"},
      {"system Dutch", "", "nl_NL", "nl_NL"},
      {"long Dutch system text is cut to nl_-8", "", "nl_NL.UTF-8", "nl_NL"},
      {"long English system text is cut to en_-8", "", "en_US.UTF-8", "nl_NL"},
      {"unsupported short system text", "", "de_DE", "nl_NL"},
      {"unsupported stored text", "fr_FR", "en_US", "nl_NL"},
      {"no system locale found", "", std::nullopt, "nl_NL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole test, so the loop resets Intl itself; otherwise one case's
    // default would carry over into the next.
    Intl::resetForTesting();
    systemLocaleIs(c.system);
    application->cookies.clear();
    if (!c.cookie.empty()) application->cookies["userlocale"] = c.cookie;
    VXLocaleModel model;
    int told = 0;
    model.addListener([&] { ++told; });
    init(model);
    EXPECT_EQ(model.locale(), c.expected);
    EXPECT_EQ(Intl::defaultLocale(), c.expected);
    // Checks that ICU's own default moved along with Intl's.
    EXPECT_EQ(icu::Locale::getDefault().getLanguage(), c.expected.substr(0, 2));
    // The count depends on the route. "system English" gives three: two from setLocale and one at
    // the end. "no system locale found" gives one, because the Dutch fallback sets the default
    // without setLocale.
    EXPECT_GE(told, 1) << "listeners are told at the end of the start-up";
  }
}

TEST_F(LocaleModelTest, LogsTheStartAndAFailedCookieRead) {
  systemLocaleIs("en_US");
  // The system search succeeds and only the cookie read fails, which singles out the inner error
  // handler.
  application->failReads = true;
  VXLocaleModel model;
  init(model);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "initlocale");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "NO COOKIE"), lines.end());
  // The closing line is logged even after the failed read, because that error has been handled by
  // then.
  EXPECT_EQ(lines.back().rfind("Locale:  ", 0), 0u) << lines.back();
  EXPECT_TRUE(model.locale() == "nl_NL" || model.locale() == "en_US");
}

TEST_F(LocaleModelTest, WithoutAnApplicationObjectTheStartStillEndsSupported) {
  // With no navigator context there is no application to ask, so the model goes straight to its
  // final support check. TearDown detaches once more.
  navigatorKey().detach();
  systemLocaleIs("de_DE");
  VXLocaleModel model;
  init(model);
  EXPECT_EQ(model.locale(), "nl_NL");
}

TEST_F(LocaleModelTest, SetterTellsTwiceOnAChangeAndNeverWhenUnchanged) {
  VXLocaleModel model;
  int told = 0;
  model.addListener([&] { ++told; });
  // After the reset the default is unset, so even this first call is a change. Its notifications
  // are flushed out and the counter is zeroed before the counting begins.
  model.setLocale("nl_NL");
  clock.flush();
  told = 0;

  model.setLocale("nl_NL");
  clock.flush();
  EXPECT_EQ(told, 0);

  model.setLocale("en_US");
  // Read before the flush, so only the immediate notification can have arrived.
  EXPECT_EQ(told, 1) << "at once";
  clock.flush();
  EXPECT_EQ(told, 2) << "and once more in a microtask";
  EXPECT_EQ(model.language(), "en");
  EXPECT_EQ(model.country(), "US");
  EXPECT_STREQ(model.localeObject().getCountry(), "US");

  model.setLocale("xx_YY");
  clock.flush();
  EXPECT_EQ(model.locale(), "nl_NL") << "unsupported values fall back to Dutch";
}

TEST_F(LocaleModelTest, SupportedLocalesAndNormalising) {
  ASSERT_EQ(VXLocaleModel::locales().size(), 2u);
  EXPECT_EQ(VXLocaleModel::locales()[0].locale, "nl_NL");
  EXPECT_STREQ(VXLocaleModel::supportedLocales()[1].getLanguage(), "en");
  EXPECT_STREQ(VXLocaleModel::supportedLocales()[1].getCountry(), "US");
  // Five characters are below the limit of six, so the text stays as it is. Normalising looks at
  // length only, not at support.
  EXPECT_EQ(VXLocaleModel::normalizeLocale("de_DE"), "de_DE");
  EXPECT_EQ(VXLocaleModel::normalizeLocale("nl_NL.UTF-8"), "nl_-8");
  EXPECT_EQ(VXLocaleModel::normalizeLocale("en_GB"), "en_GB");
  // Seven characters, so the first two and the last two are kept, here "en" and "@x".
  EXPECT_EQ(VXLocaleModel::normalizeLocale("en_GB@x"), "en_@x");
}

TEST_F(LocaleModelTest, AModelThatIsGoneIsNotToldLater) {
  auto model = std::make_unique<VXLocaleModel>();
  int told = 0;
  model->addListener([&] { ++told; });
  model->setLocale("en_US");
  // Destroyed while the second notification is still due. The count must stay at the immediate
  // one; a second would mean the callback had used the destroyed model.
  model.reset();
  clock.flush();
  EXPECT_EQ(told, 1);
}

}  // namespace
