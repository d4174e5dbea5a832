#include "pkg_themes/theme_css.hpp"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "pkg_themes/argb.hpp"

namespace vx::ThemeCss {

namespace {

std::string px(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.4gpx", v);
  return b;
}

void font(std::ostringstream& o, const TextStyle& s) {
  if (s.color) o << " color: " << color(*s.color) << ";";
  if (s.fontSize) o << " font-size: " << px(*s.fontSize) << ";";
  if (s.fontWeight) o << " font-weight: " << *s.fontWeight << ";";
  if (s.fontFamily) o << " font-family: \"" << *s.fontFamily << "\";";
}

// A button's fill and label for one theme button style; hover and press paint the overlay
// colour over the fill, since GTK's CSS has no overlay layer.
void button(std::ostringstream& o, const std::string& selector, const ButtonStyle& s) {
  const auto bg = s.backgroundColor.resolve(false, false);
  const auto fg = s.foregroundColor.resolve(false, false);
  o << selector << " { background-image: none; box-shadow: none; text-shadow: none; transition: none;";
  if (bg) o << " background-color: " << color(*bg) << ";";
  if (fg) o << " color: " << color(*fg) << ";";
  if (s.shape) {
    o << " border-radius: " << px(s.shape->radius) << ";";
    if (s.shape->side) {
      o << " border: " << px(s.shape->side->width) << " solid " << color(s.shape->side->color)
        << ";";
    }
  }
  if (s.side) o << " border: " << px(s.side->width) << " solid " << color(s.side->color) << ";";
  o << " }\n";
  if (bg) {
    if (auto over = s.overlayColor.resolve(false, false)) {
      o << selector << ":hover { background-color: " << color(blend(*bg, *over)) << "; }\n";
    }
    if (auto over = s.overlayColor.resolve(false, true)) {
      o << selector << ":active { background-color: " << color(blend(*bg, *over)) << "; }\n";
    }
    // The fill stays while disabled; the disabled wrapper dims the whole button instead.
    const auto dfg = s.foregroundColor.resolve(true, false);
    o << selector << ":disabled { background-color: " << color(*bg) << ";";
    if (dfg) o << " color: " << color(*dfg) << ";";
    o << " }\n";
    o << selector << ":disabled label { color: inherit; }\n";
  }
}

}  // namespace

std::string color(const UiColor& c) {
  const std::uint32_t v = toArgb(c);
  char b[48];
  if ((v >> 24) == 0xFF) {
    std::snprintf(b, sizeof b, "#%06X", v & 0xFFFFFF);
  } else {
    std::snprintf(b, sizeof b, "rgba(%u,%u,%u,%.4g)", (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF,
                  (v >> 24) / 255.0);
  }
  return b;
}

std::string generate(const ThemeData& t) {
  std::ostringstream o;
  const ColorScheme& cs = t.colorScheme;
  o << ".vx-root { background-color: " << color(t.scaffoldBackgroundColor)
    << "; color: " << color(cs.onSurface) << "; }\n";
  o << ".vx-root label {";
  font(o, t.textTheme.bodyMedium);
  o << " }\n";
  if (t.iconTheme.color) o << ".vx-icon { color: " << color(*t.iconTheme.color) << "; }\n";
  if (t.filledButtonStyle) button(o, "button.vx-filled-button", *t.filledButtonStyle);
  if (t.textButtonStyle) button(o, "button.vx-text-button", *t.textButtonStyle);
  if (t.outlinedButtonStyle) button(o, "button.vx-outlined-button", *t.outlinedButtonStyle);
  // Buttons with a colour of their own get it from their own provider; only the shape comes
  // from here.
  o << "button.vx-filled-button { padding: 0; min-height: 0; min-width: 0; }\n";
  o << "button.vx-filled-button label { color: inherit; }\n";
  o << "button.vx-icon-button { background-image: none; background-color: transparent;"
       " border: none; box-shadow: none; border-radius: 50%; padding: 4px; }\n";

  // The worker runner's frame, line and bar in the primary colour; the bar tinted at 28 %.
  UiColor tint = cs.primary;
  tint.alpha = 0.28;
  o << ".vx-worker-runner { border: 1px solid " << color(cs.primary)
    << "; border-radius: 8px; }\n";
  o << ".vx-worker-runner-line { background-color: " << color(cs.primary)
    << "; min-height: 1px; }\n";
  o << ".vx-worker-runner-bar { background-color: " << color(tint)
    << "; border-radius: 0 0 7px 7px; }\n";
  o << ".vx-worker-runner-bar label.vx-crumbs { color: " << color(cs.onSecondary) << "; }\n";

  const AppBarTheme& ab = t.appBarTheme;
  o << ".vx-app-bar {";
  if (ab.backgroundColor) o << " background-color: " << color(*ab.backgroundColor) << ";";
  if (ab.foregroundColor) o << " color: " << color(*ab.foregroundColor) << ";";
  if (ab.toolbarHeight) o << " min-height: " << px(*ab.toolbarHeight) << ";";
  o << " }\n";
  if (ab.foregroundColor) {
    o << ".vx-app-bar label { color: " << color(*ab.foregroundColor) << "; }\n";
  }
  if (ab.iconTheme && ab.iconTheme->color) {
    o << ".vx-app-bar .vx-icon { color: " << color(*ab.iconTheme->color) << "; }\n";
  }
  o << ".vx-title-large {";
  font(o, t.textTheme.titleLarge);
  o << " }\n.vx-body-small {";
  font(o, t.textTheme.bodySmall);
  o << " }\n";

  // Tooltips: the kit's tooltip look (outline colour, rounded) with the theme's text style.
  o << "tooltip, tooltip.background { background-color: " << color(cs.outline)
    << "; border-radius: 5px; border: none; padding: 8px 12px; }\n";
  o << "tooltip label {";
  if (t.tooltipTheme.textStyle) font(o, *t.tooltipTheme.textStyle);
  o << " }\n";

  if (t.snackBarTheme.backgroundColor) {
    o << ".vx-snack-bar { background-color: " << color(*t.snackBarTheme.backgroundColor) << "; }\n";
  }
  if (t.snackBarTheme.contentTextStyle) {
    o << ".vx-snack-bar label {";
    font(o, *t.snackBarTheme.contentTextStyle);
    o << " }\n";
  }
  if (t.dialogTheme.backgroundColor) {
    o << ".vx-dialog { background-color: " << color(*t.dialogTheme.backgroundColor) << ";";
    if (t.dialogTheme.shape) o << " border-radius: " << px(t.dialogTheme.shape->radius) << ";";
    o << " }\n";
  }
  if (t.dividerColor) {
    o << "separator.vx-divider { background-color: " << color(*t.dividerColor) << "; }\n";
  }
  o << ".vx-primary { color: " << color(cs.primary) << "; }\n";
  return o.str();
}

}  // namespace vx::ThemeCss
