#pragma once

#include <memory>
#include <optional>
#include <typeindex>

#include "pkg_core_ui/ui_color.hpp"
#include "pkg_themes/theme_values.hpp"
#include "pkg_themes/vx_theme_extension.hpp"

namespace vx {

enum class Brightness { light, dark };

// The colour roles of a theme.
struct ColorScheme {
  Brightness brightness = Brightness::light;
  UiColor primary, onPrimary, primaryContainer, onPrimaryContainer, inversePrimary{};
  UiColor secondary, onSecondary, secondaryContainer, onSecondaryContainer{};
  UiColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer{};
  UiColor error, onError{};
  UiColor surface, onSurface, surfaceTint, surfaceContainer{};
  UiColor outline{};

  // The scheme the toolkit derives from one seed colour, for the given brightness.
  static ColorScheme fromSeed(const UiColor& seed, Brightness brightness = Brightness::light);
  bool operator==(const ColorScheme&) const = default;
};

struct TextTheme {
  TextStyle bodyLarge, bodyMedium, bodySmall{};
  TextStyle titleLarge, titleMedium, titleSmall{};
  bool operator==(const TextTheme&) const = default;
};

struct IconThemeData {
  std::optional<UiColor> color{};
  std::optional<double> size{};
  bool operator==(const IconThemeData&) const = default;
};

struct AppBarTheme {
  std::optional<UiColor> backgroundColor{};
  std::optional<UiColor> foregroundColor{};
  std::optional<IconThemeData> iconTheme{};
  std::optional<IconThemeData> actionsIconTheme{};
  std::optional<bool> centerTitle{};
  std::optional<double> toolbarHeight{};
  bool operator==(const AppBarTheme&) const = default;
};

// A value per interaction state; the first that applies wins: disabled, pressed, then `all`.
template <class T>
struct StateValue {
  std::optional<T> all{};
  std::optional<T> pressed{};
  std::optional<T> disabled{};

  std::optional<T> resolve(bool isDisabled, bool isPressed) const {
    if (isDisabled && disabled) return disabled;
    if (isPressed && pressed) return pressed;
    return all;
  }
  bool operator==(const StateValue&) const = default;
};

// A rounded rectangle; `side` is its own border line, absent for none.
struct RoundedShape {
  double radius = 0;
  std::optional<BorderSide> side{};
  bool operator==(const RoundedShape&) const = default;
};

struct ButtonStyle {
  StateValue<UiColor> backgroundColor, foregroundColor, iconColor, overlayColor{};
  std::optional<EdgeInsets> padding{};
  StateValue<MouseCursor> mouseCursor{};
  std::optional<RoundedShape> shape{};
  // The outline drawn around the button (outlined buttons).
  std::optional<BorderSide> side{};
  bool operator==(const ButtonStyle&) const = default;
};

struct SnackBarTheme {
  std::optional<UiColor> backgroundColor{};
  std::optional<TextStyle> contentTextStyle{};
  bool operator==(const SnackBarTheme&) const = default;
};

struct DialogTheme {
  std::optional<RoundedShape> shape{};
  std::optional<UiColor> backgroundColor{};
  bool operator==(const DialogTheme&) const = default;
};

struct DatePickerTheme {
  std::optional<UiColor> backgroundColor{};
  std::optional<RoundedShape> shape{};
  std::optional<UiColor> todayForegroundColor{};
  bool operator==(const DatePickerTheme&) const = default;
};

struct FloatingActionButtonTheme {
  std::optional<UiColor> backgroundColor{};
  std::optional<UiColor> foregroundColor{};
  std::optional<MouseCursor> mouseCursor{};
  bool operator==(const FloatingActionButtonTheme&) const = default;
};

struct TabBarTheme {
  std::optional<UiColor> indicatorColor{};
  std::optional<UiColor> labelColor{};
  std::optional<UiColor> unselectedLabelColor{};
  bool operator==(const TabBarTheme&) const = default;
};

struct TooltipTheme {
  std::optional<EdgeInsets> padding{};
  std::optional<BoxDecoration> decoration{};
  std::optional<TextStyle> textStyle{};
  bool operator==(const TooltipTheme&) const = default;
};

struct DrawerTheme {
  std::optional<UiColor> backgroundColor{};
  // A plain rectangle without border lines when set.
  bool rectangularShape = false;
  bool operator==(const DrawerTheme&) const = default;
};

struct PopupMenuTheme {
  std::optional<UiColor> color{};
  std::optional<UiColor> surfaceTintColor{};
  bool operator==(const PopupMenuTheme&) const = default;
};

struct InputDecorationTheme {
  std::optional<TextStyle> floatingLabelStyle{};
  bool operator==(const InputDecorationTheme&) const = default;
};

// One complete theme as a plain value: what the generated style sheet and the controls read.
struct ThemeData {
  UiColor primaryColor, primaryColorDark, primaryColorLight{};
  UiColor highlightColor, disabledColor{};
  UiColor scaffoldBackgroundColor, canvasColor, cardColor{};
  std::optional<UiColor> dividerColor{};
  ColorScheme colorScheme{};
  TextTheme textTheme{};
  TextTheme primaryTextTheme{};
  InputDecorationTheme inputDecorationTheme{};
  AppBarTheme appBarTheme{};
  DrawerTheme drawerTheme{};
  DialogTheme dialogTheme{};
  std::optional<ButtonStyle> elevatedButtonStyle, filledButtonStyle, textButtonStyle,
      outlinedButtonStyle;
  IconThemeData iconTheme{};
  SnackBarTheme snackBarTheme{};
  DatePickerTheme datePickerTheme{};
  FloatingActionButtonTheme floatingActionButtonTheme{};
  TabBarTheme tabBarTheme{};
  TooltipTheme tooltipTheme{};
  PopupMenuTheme popupMenuTheme{};
  VXThemeExtensions extensions{};

  // The toolkit's standard themes the kit's themes start from.
  static ThemeData standardLight();
  static ThemeData standardDark();
  // A standard theme of that brightness whose colour scheme is replaced by `scheme`.
  static ThemeData withScheme(Brightness brightness, const ColorScheme& scheme);

  // The extension of exactly class T, or nullptr.
  template <class T>
  std::shared_ptr<const T> extension() const {
    for (const auto& e : extensions) {
      if (e && typeid(*e) == typeid(T)) return std::static_pointer_cast<const T>(e);
    }
    return nullptr;
  }
};

namespace VXThemeDataExtension {

// True when the theme's colour scheme is light.
inline bool isLight(const ThemeData& theme) {
  return theme.colorScheme.brightness == Brightness::light;
}

// A bordered input drawn in `color`: its caption takes the colour, except in a dark theme without
// a floating-label style, where it is light grey; its focused line is near-white in a dark theme.
inline UiColor inputCaptionColor(const ThemeData& theme, const UiColor& color) {
  if (isLight(theme) || theme.inputDecorationTheme.floatingLabelStyle) return color;
  return UiColor{1, 0xDC / 255.0, 0xDC / 255.0, 0xDC / 255.0};
}
inline UiColor inputFocusedColor(const ThemeData& theme, const UiColor& color) {
  return isLight(theme) ? color : UiColor{1, 0xFA / 255.0, 0xFA / 255.0, 0xFA / 255.0};
}

}  // namespace VXThemeDataExtension

}  // namespace vx
