/*
 * Checks the overlay's texts and theme values and how both are found through a context. Locale
 * names go through the delegate, theme records come from defaults, options or the dark preset, and
 * either kind can be put in a VXContext and read back. The system locale test changes the process
 * environment, so its steps depend on their order.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "feedback_overlay/feedback_localizations.hpp"
#include "feedback_overlay/feedback_theme.hpp"
#include "feedback_overlay/feedback_theme_data.hpp"
#include "pkg_core/vx_exception.hpp"

namespace {

TEST(FeedbackLocalizations, LanguageChoice) {
  std::vector<std::string> printed;
  GlobalFeedbackLocalizationsDelegate delegate([&](const std::string& s) { printed.push_back(s); });
  EXPECT_EQ(delegate.load("nl_NL"),
            (FeedbackLocalizations{"Verzenden", "Wat is er mis?", "Tekenen", "Navigeren"}));
  EXPECT_EQ(delegate.load("pt_BR").submitButtonText, "Enviar");
  EXPECT_EQ(delegate.load("zh_Hant_TW").draw, "涂鸦");
  EXPECT_EQ(delegate.load("iw_IL").submitButtonText, "שליחה");
  // load falls back to English without printing; the message comes from isSupported.
  EXPECT_EQ(delegate.load("it_IT").submitButtonText, "Submit");
  EXPECT_TRUE(printed.empty());
  EXPECT_TRUE(delegate.isSupported("nl_NL"));
  EXPECT_TRUE(delegate.isSupported("it_IT"));
  EXPECT_TRUE(delegate.isSupported("it_IT"));
  // Both it_IT calls report, so the message is not held back after the first time, while nl_NL
  // adds none.
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0], "The locale it_IT is not supported, falling back to english translations");
  EXPECT_EQ(GlobalFeedbackLocalizationsDelegate::translations().size(), 19u);
}

TEST(FeedbackThemeData, DefaultsDarkAndEstimate) {
  const FeedbackThemeData plain;
  EXPECT_EQ(plain.brightness, Brightness::light);
  EXPECT_EQ(plain.dragHandleColor, 0x61FFFFFFu);
  EXPECT_EQ(plain.colorScheme, FeedbackColorScheme::standard(Brightness::light, 0xFF9E9E9E));
  EXPECT_EQ(plain.colorScheme.primary, 0xFF6200EEu);

  FeedbackThemeData::Options darkSheet;
  darkSheet.feedbackSheetColor = 0xFF303030;
  const FeedbackThemeData estimated(darkSheet);
  // Brightness follows from the sheet colour, the one option set here: grey 0x30 has a luminance
  // of about 0.03, and (0.03 + 0.05)^2 = 0.0064 is far below 0.15.
  EXPECT_EQ(estimated.brightness, Brightness::dark);
  EXPECT_EQ(estimated.dragHandleColor, 0x42000000u);
  EXPECT_EQ(estimated.colorScheme.primary, 0xFFBB86FCu);

  const FeedbackThemeData dark = FeedbackThemeData::dark();
  EXPECT_EQ(dark.brightness, Brightness::dark);
  EXPECT_EQ(dark.dragHandleColor, 0x61FFFFFFu);
  EXPECT_EQ(dark.background, 0xFF616161u);
  EXPECT_EQ(dark.colorScheme, FeedbackColorScheme::standard(Brightness::dark, 0xFF616161));
  EXPECT_EQ(dark.bottomSheetDescriptionStyle.color, 0xFFFFFFFFu);

  // Around the threshold (L + 0.05)^2 = 0.15: grey 0x9D is dark, 0x9E light.
  EXPECT_EQ(FeedbackThemeData::estimateBrightness(0xFF9D9D9D), Brightness::dark);
  // 0x9E has L of about 0.342, and 0.392^2 = 0.1537; 0x9D has about 0.337, which gives 0.1498.
  EXPECT_EQ(FeedbackThemeData::estimateBrightness(0xFF9E9E9E), Brightness::light);
}

// The overlay follows the system's language, not the application's; the C locale means none.
TEST(FeedbackLocalization, SystemLocaleAndProvidedTexts) {
  ::setenv("LANGUAGE", "nl_NL.UTF-8", 1);
  // The encoding suffix is cut off, which leaves a name in the form load takes.
  EXPECT_EQ(FeedbackLocalization::systemLocale(), "nl_NL");
  ::unsetenv("LANGUAGE");
  EXPECT_EQ(FeedbackLocalization::systemLocale(), "en");  // the test main pins LC_ALL=C

  const VXContext nl = FeedbackLocalization::provide(VXContext(), "nl_NL");
  EXPECT_EQ(FeedbackLocalization::of(nl).submitButtonText, "Verzenden");
  // A context without texts is an error here, whereas FeedbackTheme::of falls back to a default
  // record.
  EXPECT_THROW(FeedbackLocalization::of(VXContext()), vx::StateError);
}

TEST(FeedbackApp, ThemeByMode) {
  const FeedbackThemeData light;
  const FeedbackThemeData dark = FeedbackThemeData::dark();
  // Addresses are compared because activeTheme returns a reference to one of the records passed
  // in, so these must outlive the result. The last argument is the system's dark setting, which
  // matters in ThemeMode::system and is overruled by the two fixed modes.
  EXPECT_EQ(&FeedbackApp::activeTheme(ThemeMode::light, light, &dark, true), &light);
  EXPECT_EQ(&FeedbackApp::activeTheme(ThemeMode::dark, light, &dark, false), &dark);
  EXPECT_EQ(&FeedbackApp::activeTheme(ThemeMode::system, light, &dark, true), &dark);
  EXPECT_EQ(&FeedbackApp::activeTheme(ThemeMode::system, light, &dark, false), &light);
  // Without a dark record even the dark mode gets the light one.
  EXPECT_EQ(&FeedbackApp::activeTheme(ThemeMode::dark, light, nullptr, false), &light);

  // A provided record is found; without one a record made without arguments stands in.
  const VXContext provided =
      FeedbackTheme::provide(VXContext(), std::make_shared<FeedbackThemeData>(dark));
  EXPECT_EQ(FeedbackTheme::of(provided).feedbackSheetColor, 0xFF303030u);
  EXPECT_EQ(FeedbackTheme::of(VXContext()).feedbackSheetColor, 0xFFFAFAFAu);
}

}  // namespace
