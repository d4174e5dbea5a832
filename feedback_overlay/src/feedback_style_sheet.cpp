#include "feedback_style_sheet.hpp"

#include <gdkmm/screen.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include "feedback_style.hpp"

namespace {

FeedbackColor withAlpha(FeedbackColor c, double alpha) {
  return (static_cast<FeedbackColor>(alpha * 255 + 0.5) << 24) | (c & 0xFFFFFF);
}

}  // namespace

namespace FeedbackStyleSheet {

std::string generate(const FeedbackThemeData& theme) {
  const bool dark = theme.brightness == Brightness::dark;
  // The column's icons and labels on the card; the mode button of the active mode shows blue.
  const FeedbackColor fg = dark ? 0xFFFFFFFF : 0x8A000000;
  const std::string scope = "#feedback_widget ";
  std::string css;
  css += scope + ".vx-feedback-controls .vx-icon { color: " + feedbackCssColor(fg) + "; }\n";
  css += scope + ".vx-feedback-controls button:disabled .vx-icon { color: " +
         feedbackCssColor(withAlpha(fg, 0.38)) + "; }\n";
  css +=
      scope + ".vx-feedback-controls label { color: " + feedbackCssColor(fg | 0xFF000000) + "; }\n";
  css += scope + ".vx-feedback-controls button:disabled label { color: " +
         feedbackCssColor(FeedbackThemeData::activeModeColor) + "; }\n";
  css += scope +
         ".vx-feedback-divider { color: " + feedbackCssColor(dark ? 0x1FFFFFFF : 0x1F000000) +
         "; }\n";
  // Flat buttons of the column and the sheet (not of the application inside the picture): a
  // tint of the foreground on hover and press, never the platform's plain box.
  for (const char* part : {".vx-feedback-controls", ".vx-feedback-sheet"}) {
    const std::string flat = scope + part + " button.flat";
    css += flat +
           " { background-image: none; background-color: transparent;"
           " border-color: transparent; box-shadow: none; text-shadow: none;"
           " -gtk-icon-shadow: none; }\n";
    css += flat + ":hover { background-color: " + feedbackCssColor(withAlpha(fg, 0.08)) + "; }\n";
    css += flat + ":active { background-color: " + feedbackCssColor(withAlpha(fg, 0.12)) + "; }\n";
    css += flat + ":disabled { background-color: transparent; }\n";
  }
  css += scope + ".vx-feedback-prompt { color: " +
         feedbackCssColor(theme.bottomSheetDescriptionStyle.color) + "; }\n";
  css += scope + ".vx-feedback-submit label { color: " +
         feedbackCssColor(FeedbackThemeData::activeModeColor) + "; }\n";
  css += scope + ".vx-feedback-sheet textview text { color: " +
         feedbackCssColor(theme.descriptionInputStyle.color) + "; background-color: #ffffff; }\n";
  return css;
}

void load(const FeedbackThemeData& theme) {
  static const Glib::RefPtr<Gtk::CssProvider> provider = [] {
    auto created = Gtk::CssProvider::create();
    // Above the application's sheet: inside the overlay the overlay's theme holds.
    Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), created,
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    return created;
  }();
  provider->load_from_data(generate(theme));
}

}  // namespace FeedbackStyleSheet
