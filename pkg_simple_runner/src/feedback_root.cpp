/*
 * Wraps the application widget in the feedback overlay, which becomes the new root. The overlay's
 * light theme follows the app's light colours when a theme model is provided, its dark theme is
 * the overlay's own, and errors it reports go to the global error handler.
 */
#include "pkg_simple_runner/feedback_root.hpp"

#include "feedback_overlay/better_feedback.hpp"
#include "pkg_dark_mode/vx_dark_mode_model.hpp"
#include "pkg_simple_runner/global_error_handler.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_themes/argb.hpp"
#include "pkg_themes/vx_theme_model.hpp"

namespace {

FeedbackColorScheme overlayScheme(const vx::ColorScheme& s) {
  const Brightness brightness =
      s.brightness == vx::Brightness::dark ? Brightness::dark : Brightness::light;
  // Values are matched to fields by position, so their order must follow the struct's declaration;
  // the surface pair is passed twice.
  return {brightness,
          vx::toArgb(s.primary),
          vx::toArgb(s.onPrimary),
          vx::toArgb(s.secondary),
          vx::toArgb(s.onSecondary),
          vx::toArgb(s.error),
          vx::toArgb(s.onError),
          vx::toArgb(s.surface),
          vx::toArgb(s.onSurface),
          vx::toArgb(s.surface),
          vx::toArgb(s.onSurface)};
}

}  // namespace

Gtk::Widget* wrapInFeedbackRoot(const VXContext& context, Gtk::Widget& app) {
  BetterFeedbackOptions options;
  // Without a theme model, lightTheme keeps the default value of the options.
  if (auto themes = VXProvider::maybeOf<vx::VXThemeModel>(context)) {
    FeedbackThemeData::Options light;
    light.colorScheme = overlayScheme(themes->light().colorScheme);
    options.lightTheme = std::make_shared<FeedbackThemeData>(light);
  }
  options.darkTheme = std::make_shared<FeedbackThemeData>(FeedbackThemeData::dark());
  options.initialMode = FeedbackMode::draw;
  options.screenshotPixelRatio = 3.0;
  options.reportError = [](const std::string& error) {
    GlobalErrorHandler::report(error, std::nullopt);
  };
  auto* root = Gtk::manage(new BetterFeedback(app, options));
  root->followDarkMode(VXProvider::maybeOf<VXDarkModeModel>(context));
  return root;
}
