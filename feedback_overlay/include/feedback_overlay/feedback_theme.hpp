#pragma once

#include <memory>
#include <string>

#include "feedback_overlay/feedback_localizations.hpp"
#include "feedback_overlay/feedback_theme_data.hpp"
#include "pkg_dark_mode/theme_mode.hpp"
#include "pkg_state_management/vx_context.hpp"

// Provides one theme record to the overlay's controls.
class FeedbackTheme {
 public:
  static VXContext provide(const VXContext& context,
                           std::shared_ptr<const FeedbackThemeData> theme);
  // The nearest provided record, or a record made without arguments when none is provided.
  static const FeedbackThemeData& of(const VXContext& context);
};

// Provides the overlay's texts, chosen by the operating system's locale (not the application's
// language).
class FeedbackLocalization {
 public:
  static VXContext provide(const VXContext& context, const std::string& locale);
  // The provided text set; vx::StateError when none is provided.
  static const FeedbackLocalizations& of(const VXContext& context);
  // The system's first preferred locale ("nl_NL.UTF-8" gives "nl_NL"), "en" when there is none.
  static std::string systemLocale();
};

// The part of the root that picks the overlay's theme: dark when the mode asks for it (or for
// the platform's appearance and the platform is dark) and a dark record is given.
class FeedbackApp {
 public:
  static const FeedbackThemeData& activeTheme(ThemeMode mode, const FeedbackThemeData& light,
                                              const FeedbackThemeData* dark, bool platformDark);
  // Whether the desktop asks for dark applications.
  static bool platformIsDark();
};
