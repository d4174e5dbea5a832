/*
 * Builds colour schemes and turns them into complete themes. A scheme is either one of two fixed
 * baselines or derived by fromSeed, which takes the seed's hue and saturation through HSL and sets
 * a lightness for each role. withScheme then spreads the scheme's colours over the theme's own
 * fields, text styles, icons and tooltips. The standard themes are the baselines passed through
 * that same step, so a change there reaches them and the seeded themes alike.
 */
#include "pkg_themes/theme_data.hpp"

#include <algorithm>
#include <cmath>

#include "pkg_themes/argb.hpp"

namespace vx {

namespace {

// The toolkit's baseline schemes.
ColorScheme baselineLight() {
  ColorScheme s;
  s.brightness = Brightness::light;
  s.primary = argb(0xFF6750A4), s.onPrimary = argb(0xFFFFFFFF);
  s.primaryContainer = argb(0xFFEADDFF), s.onPrimaryContainer = argb(0xFF21005D);
  s.inversePrimary = argb(0xFFD0BCFF);
  s.secondary = argb(0xFF625B71), s.onSecondary = argb(0xFFFFFFFF);
  s.secondaryContainer = argb(0xFFE8DEF8), s.onSecondaryContainer = argb(0xFF1D192B);
  s.tertiary = argb(0xFF7D5260), s.onTertiary = argb(0xFFFFFFFF);
  s.tertiaryContainer = argb(0xFFFFD8E4), s.onTertiaryContainer = argb(0xFF31111D);
  s.error = argb(0xFFB3261E), s.onError = argb(0xFFFFFFFF);
  s.surface = argb(0xFFFEF7FF), s.onSurface = argb(0xFF1D1B20);
  // Reads s.primary, so it has to come after the line that sets it.
  s.surfaceTint = s.primary, s.surfaceContainer = argb(0xFFF3EDF7);
  s.outline = argb(0xFF79747E);
  return s;
}

ColorScheme baselineDark() {
  ColorScheme s;
  s.brightness = Brightness::dark;
  s.primary = argb(0xFFD0BCFF), s.onPrimary = argb(0xFF381E72);
  s.primaryContainer = argb(0xFF4F378B), s.onPrimaryContainer = argb(0xFFEADDFF);
  s.inversePrimary = argb(0xFF6750A4);
  s.secondary = argb(0xFFCCC2DC), s.onSecondary = argb(0xFF332D41);
  s.secondaryContainer = argb(0xFF4A4458), s.onSecondaryContainer = argb(0xFFE8DEF8);
  s.tertiary = argb(0xFFEFB8C8), s.onTertiary = argb(0xFF492532);
  s.tertiaryContainer = argb(0xFF633B48), s.onTertiaryContainer = argb(0xFFFFD8E4);
  s.error = argb(0xFFF2B8B5), s.onError = argb(0xFF601410);
  s.surface = argb(0xFF141218), s.onSurface = argb(0xFFE6E0E9);
  s.surfaceTint = s.primary, s.surfaceContainer = argb(0xFF211F26);
  s.outline = argb(0xFF938F99);
  return s;
}

// The six styles are passed by position, so their order must match the one TextTheme expects. All
// share one colour and leave the font family unset.
TextTheme typography(const UiColor& color) {
  auto style = [&](double size, int weight) {
    return TextStyle{.color = color, .fontSize = size, .fontWeight = weight, .fontFamily = {}};
  };
  return TextTheme{style(16, 400), style(14, 400), style(12, 400),
                   style(22, 400), style(16, 500), style(14, 500)};
}

struct Hsl {
  double h, s, l;
};

// Hue comes back in degrees, saturation and lightness as fractions from 0 to 1. Alpha is dropped.
Hsl toHsl(const UiColor& c) {
  const double mx = std::max({c.red, c.green, c.blue}), mn = std::min({c.red, c.green, c.blue});
  const double l = (mx + mn) / 2, d = mx - mn;
  // Greys, black and white have no hue. Returning here also keeps both divisions below from
  // dividing by zero, since lightness reaches 0 or 1 only when all channels are equal.
  if (d == 0) return {0, 0, l};
  const double s = d / (1 - std::fabs(2 * l - 1));
  double h;
  if (mx == c.red) {
    // Adding 6 before the modulo keeps the hue positive when blue exceeds green: red 1, green 0,
    // blue 0.5 gives -0.5, then 5.5, hence 330 degrees.
    h = std::fmod((c.green - c.blue) / d + 6, 6);
  } else if (mx == c.green) {
    h = (c.blue - c.red) / d + 2;
  } else {
    h = (c.red - c.green) / d + 4;
  }
  return {h * 60, s, l};
}

// Inverse of toHsl, with an opaque result. For h 210, s 0.8, l 0.4: c is 0.64, x is 0.32 and m is
// 0.08, and the 180 to 240 branch gives red 0.08, green 0.40, blue 0.72.
UiColor fromHsl(double h, double s, double l) {
  // Wraps hues past a full turn, which the caller's shifted hue can produce: 390 becomes 30.
  h = std::fmod(h + 360, 360);
  const double c = (1 - std::fabs(2 * l - 1)) * s,
               x = c * (1 - std::fabs(std::fmod(h / 60, 2) - 1));
  // The offset added to all three channels, so that the largest and smallest average to l.
  const double m = l - c / 2;
  double r = 0, g = 0, b = 0;
  if (h < 60)
    r = c, g = x;
  else if (h < 120)
    r = x, g = c;
  else if (h < 180)
    g = c, b = x;
  else if (h < 240)
    g = x, b = c;
  else if (h < 300)
    r = x, b = c;
  else
    r = c, b = x;
  return UiColor{1, r + m, g + m, b + m};
}

}  // namespace

ColorScheme ColorScheme::fromSeed(const UiColor& seed, Brightness brightness) {
  // Tonal palettes of the seed's hue: the primary at full chroma, the secondary muted, the
  // tertiary a third of a turn away; tones mirrored for the dark brightness.
  const Hsl hsl = toHsl(seed);
  const bool light = brightness == Brightness::light;
  // Lightness is given for the light brightness and flipped for the dark one: 0.40 becomes 0.60
  // and 0.90 becomes 0.10, while the outline's 0.50 is the same in both.
  auto tone = [&](double hue, double sat, double l) {
    return fromHsl(hue, sat, light ? l : 1 - l);
  };
  // The floor of 0.2 keeps some colour in the scheme of a grey seed; toHsl reports hue 0 for it,
  // so its primary turns out reddish. The tertiary hue lies 60 degrees on and may pass 360, which
  // fromHsl wraps.
  const double h = hsl.h, s = std::max(hsl.s, 0.2), muted = s * 0.35, third = h + 60;
  ColorScheme r;
  r.brightness = brightness;
  // At lightness 1.0 chroma is zero, so the "on" colours are pure white in light and pure black in
  // dark, whatever the hue.
  r.primary = tone(h, s, 0.40), r.onPrimary = tone(h, s, 1.0);
  r.primaryContainer = tone(h, s, 0.90), r.onPrimaryContainer = tone(h, s, 0.10);
  r.inversePrimary = tone(h, s, 0.80);
  r.secondary = tone(h, muted, 0.40), r.onSecondary = tone(h, muted, 1.0);
  r.secondaryContainer = tone(h, muted, 0.90), r.onSecondaryContainer = tone(h, muted, 0.10);
  r.tertiary = tone(third, muted, 0.40), r.onTertiary = tone(third, muted, 1.0);
  r.tertiaryContainer = tone(third, muted, 0.90), r.onTertiaryContainer = tone(third, muted, 0.10);
  // The error pair is fixed per brightness and does not follow the seed.
  r.error = light ? argb(0xFFBA1A1A) : argb(0xFFFFB4AB);
  r.onError = light ? argb(0xFFFFFFFF) : argb(0xFF690005);
  r.surface = tone(h, 0.1, 0.98), r.onSurface = tone(h, 0.1, 0.10);
  r.surfaceTint = r.primary, r.surfaceContainer = tone(h, 0.1, 0.94);
  r.outline = tone(h, 0.08, 0.50);
  return r;
}

// Picks roles by the brightness argument but does not recompute the scheme's colours, so pass a
// scheme made for that same brightness.
ThemeData ThemeData::withScheme(Brightness brightness, const ColorScheme& scheme) {
  ThemeData t;
  const bool light = brightness == Brightness::light;
  t.colorScheme = scheme;
  // The argument wins over the brightness stored in the scheme, so the two cannot disagree in the
  // result.
  t.colorScheme.brightness = brightness;
  // In dark themes the primary colour is the surface, not the scheme's primary.
  t.primaryColor = light ? scheme.primary : scheme.surface;
  t.primaryColorDark = light ? scheme.primaryContainer : scheme.surfaceContainer;
  t.primaryColorLight = light ? scheme.primaryContainer : scheme.surfaceContainer;
  t.highlightColor = light ? argb(0x66BCBCBC) : argb(0x40CCCCCC);
  t.disabledColor = light ? argb(0x61000000) : argb(0x62FFFFFF);
  t.scaffoldBackgroundColor = t.canvasColor = t.cardColor = scheme.surface;
  // 0x33 is 51 of 255, an outline at 20 % opacity.
  t.dividerColor = withAlpha(scheme.outline, 0x33);
  t.textTheme = typography(scheme.onSurface);
  // Text meant for primaryColor: white over the light theme's primary, onSurface over the dark
  // theme's surface.
  t.primaryTextTheme = typography(light ? argb(0xFFFFFFFF) : scheme.onSurface);
  t.appBarTheme.toolbarHeight = 64;
  t.iconTheme = IconThemeData{.color = scheme.onSurface, .size = 24};
  // The generated CSS paints tooltips in the scheme's outline colour, so this text has to read on
  // that, not on the surface.
  t.tooltipTheme.textStyle = TextStyle{.color = light ? argb(0xFFFFFFFF) : argb(0xFF000000),
                                       .fontSize = 14,
                                       .fontWeight = {},
                                       .fontFamily = {}};
  return t;
}

ThemeData ThemeData::standardLight() { return withScheme(Brightness::light, baselineLight()); }

ThemeData ThemeData::standardDark() { return withScheme(Brightness::dark, baselineDark()); }

}  // namespace vx
