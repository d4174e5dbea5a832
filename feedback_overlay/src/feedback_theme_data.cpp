/*
 * Fills a feedback theme from optional settings, with a default for those left out. Brightness,
 * when not given, is estimated from the sheet colour and then selects the standard colour scheme.
 * Brightness and background must be declared before the members computed from them, since members
 * initialise in declaration order.
 */
#include "feedback_overlay/feedback_theme_data.hpp"

#include <cmath>

namespace {

constexpr FeedbackColor kBlack26 = 0x42000000;
constexpr FeedbackColor kWhite38 = 0x61FFFFFF;

double linear(FeedbackColor color, int shift) {
  const double c = ((color >> shift) & 0xFF) / 255.0;
  // Undoes the sRGB gamma, as the weighted luminance sum needs linear channels.
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Brightness brightnessOf(const FeedbackThemeData::Options& o) {
  if (o.brightness) return *o.brightness;
  // The fallback must match the constructor's default sheet colour, or the brightness would
  // describe another colour.
  return FeedbackThemeData::estimateBrightness(o.feedbackSheetColor.value_or(0xFFFAFAFA));
}

}  // namespace

FeedbackColorScheme FeedbackColorScheme::standard(Brightness brightness, FeedbackColor surface) {
  if (brightness == Brightness::light) {
    return {Brightness::light, 0xFF6200EE, 0xFFFFFFFF, 0xFF03DAC6, 0xFF000000, 0xFFB00020,
            0xFFFFFFFF,        surface,    0xFF000000, 0xFFFFFFFF, 0xFF000000};
  }
  return {Brightness::dark, 0xFFBB86FC, 0xFF000000, 0xFF03DAC6, 0xFF000000, 0xFFCF6679,
          0xFF000000,       surface,    0xFFFFFFFF, 0xFF121212, 0xFFFFFFFF};
}

Brightness FeedbackThemeData::estimateBrightness(FeedbackColor color) {
  const double l =
      0.2126 * linear(color, 16) + 0.7152 * linear(color, 8) + 0.0722 * linear(color, 0);
  // The limit lies at a luminance of about 0.337: 0xFFFAFAFA gives about 0.96 and is light,
  // 0xFF303030 gives about 0.03 and is dark. Alpha plays no part.
  return (l + 0.05) * (l + 0.05) > 0.15 ? Brightness::light : Brightness::dark;
}

FeedbackThemeData::FeedbackThemeData(const Options& o)
    : background(o.background.value_or(0xFF9E9E9E)),
      feedbackSheetColor(o.feedbackSheetColor.value_or(0xFFFAFAFA)),
      bottomSheetDescriptionStyle(o.bottomSheetDescriptionStyle.value_or(FeedbackTextStyle{})),
      brightness(brightnessOf(o)),
      dragHandleColor(
          o.dragHandleColor.value_or(brightness == Brightness::dark ? kBlack26 : kWhite38)),
      colorScheme(o.colorScheme.value_or(FeedbackColorScheme::standard(brightness, background))) {}

FeedbackThemeData FeedbackThemeData::dark() {
  return FeedbackThemeData(Options{0xFF616161, FeedbackTextStyle{0xFFFFFFFF}, Brightness::dark,
                                   std::nullopt, kWhite38, 0xFF303030});
}
