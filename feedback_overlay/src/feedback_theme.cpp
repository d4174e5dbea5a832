/*
 * Stores the feedback theme and texts in a context and reads them back, and works out the system
 * locale and whether the dark theme applies. A context with no theme yields the built-in default,
 * while one with no texts throws, so texts must be provided before they are read.
 */
#include "feedback_overlay/feedback_theme.hpp"

#include <glib.h>
#include <gtkmm/settings.h>

#include "pkg_core/vx_exception.hpp"
#include "pkg_state_management/vx_provider.hpp"

namespace {

// What the context holds: the texts live in the delegate's static table.
struct ProvidedFeedbackTexts {
  const FeedbackLocalizations* texts;
};

}  // namespace

VXContext FeedbackTheme::provide(const VXContext& context,
                                 std::shared_ptr<const FeedbackThemeData> theme) {
  // The lookup in of asks for the non-const type, so the const is cast away here and put back on
  // return.
  return context.provide(std::const_pointer_cast<FeedbackThemeData>(std::move(theme)));
}

const FeedbackThemeData& FeedbackTheme::of(const VXContext& context) {
  if (auto theme = VXProvider::maybeOf<FeedbackThemeData>(context)) return *theme;
  // Static, so the returned reference outlives the call.
  static const FeedbackThemeData fallback;
  return fallback;
}

VXContext FeedbackLocalization::provide(const VXContext& context, const std::string& locale) {
  const GlobalFeedbackLocalizationsDelegate delegate(
      [](const std::string& line) { g_debug("%s", line.c_str()); });
  delegate.isSupported(locale);
  return context.provide(
      std::make_shared<ProvidedFeedbackTexts>(ProvidedFeedbackTexts{&delegate.load(locale)}));
}

const FeedbackLocalizations& FeedbackLocalization::of(const VXContext& context) {
  auto provided = VXProvider::maybeOf<ProvidedFeedbackTexts>(context);
  if (!provided) throw vx::StateError("No FeedbackLocalizations found.");
  return *provided->texts;
}

std::string FeedbackLocalization::systemLocale() {
  const gchar* const* names = g_get_language_names();
  const std::string first = names != nullptr && names[0] != nullptr ? names[0] : "";
  // Cuts off the encoding and modifier: de_DE.UTF-8 becomes de_DE, and a name with neither stays
  // whole.
  std::string locale = first.substr(0, first.find_first_of(".@"));
  if (locale.empty() || locale == "C" || locale == "POSIX") return "en";
  return locale;
}

const FeedbackThemeData& FeedbackApp::activeTheme(ThemeMode mode, const FeedbackThemeData& light,
                                                  const FeedbackThemeData* dark,
                                                  bool platformDark) {
  const bool wantsDark = mode == ThemeMode::dark || (mode == ThemeMode::system && platformDark);
  // Without a dark theme the light one serves, even in dark mode.
  return wantsDark && dark != nullptr ? *dark : light;
}

bool FeedbackApp::platformIsDark() {
  auto settings = Gtk::Settings::get_default();
  if (!settings) return false;
  const Glib::ustring theme = settings->property_gtk_theme_name().get_value();
  // Either the prefer-dark setting or a theme name such as Adwaita-dark counts as dark.
  return settings->property_gtk_application_prefer_dark_theme().get_value() ||
         theme.find(":dark") != Glib::ustring::npos || theme.find("-dark") != Glib::ustring::npos;
}
