/*
 * Holds the colours, text styles and brightness that the overlay draws with. A caller fills in the
 * optional choices it cares about, and the constructor makes a complete record from them, so
 * readers of the record need not handle absent values.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// 0xAARRGGBB
using FeedbackColor = std::uint32_t;

enum class Brightness { light, dark };

struct FeedbackTextStyle {
  FeedbackColor color = 0xFF000000;
  bool operator==(const FeedbackTextStyle&) const = default;
};

struct FeedbackColorScheme {
  Brightness brightness = Brightness::light;
  // These colours have no default initialiser, unlike the brightness, so a scheme built by hand
  // must set them all.
  FeedbackColor primary, onPrimary, secondary, onSecondary, error, onError, surface, onSurface,
      background, onBackground;

  // The standard scheme of a brightness with the given surface colour.
  static FeedbackColorScheme standard(Brightness brightness, FeedbackColor surface);
  bool operator==(const FeedbackColorScheme&) const = default;
};

// The overlay's theme record.
class FeedbackThemeData {
 public:
  // An empty optional means "not chosen", which stays distinct from any colour, including fully
  // transparent 0x00000000.
  struct Options {
    std::optional<FeedbackColor> background;
    std::optional<FeedbackTextStyle> bottomSheetDescriptionStyle;
    std::optional<Brightness> brightness;
    std::optional<FeedbackColorScheme> colorScheme;
    std::optional<FeedbackColor> dragHandleColor;
    std::optional<FeedbackColor> feedbackSheetColor;
  };

  explicit FeedbackThemeData(const Options& options = {});
  static FeedbackThemeData dark();

  // Light when (L + 0.05)^2 > 0.15 for the colour's relative luminance L.
  static Brightness estimateBrightness(FeedbackColor color);

  // Members are initialised in declaration order, so this one is set before brightness and
  // colorScheme and cannot be derived from those members in an initialiser list. The const members
  // also rule out assignment: change a theme by supplying another record.
  FeedbackColor background;
  FeedbackColor feedbackSheetColor;
  static constexpr double sheetFraction = 0.25;
  static constexpr FeedbackColor activeModeColor = 0xFF2196F3;
  const std::vector<FeedbackColor> penColors{0xFFF44336, 0xFF4CAF50, 0xFF2196F3, 0xFFFFEB3B};
  FeedbackTextStyle bottomSheetDescriptionStyle;
  const FeedbackTextStyle descriptionInputStyle{0xFF000000};
  const Brightness brightness;
  const FeedbackColor dragHandleColor;
  const FeedbackColorScheme colorScheme;
};
