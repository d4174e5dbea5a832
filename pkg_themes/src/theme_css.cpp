#include "pkg_themes/theme_css.hpp"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "pkg_core_ui/color_extension.hpp"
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
  o << selector
    << " { background-image: none; box-shadow: none; text-shadow: none; transition: none;";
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

UiColor tinted(const UiColor& c, double alpha) { return UiColor{alpha, c.red, c.green, c.blue}; }

// Buttons without relief (icon buttons, the about logo, text buttons of the feedback overlay):
// their own foreground at 8 % on hover and 12 % when pressed, as the kit's ink does; never the
// platform's plain button box, which hides a white icon.
void flatButtons(std::ostringstream& o, const std::string& scope, const UiColor& foreground) {
  o << scope
    << " button.flat { background-image: none; background-color: transparent;"
       " border-color: transparent; box-shadow: none; text-shadow: none;"
       " -gtk-icon-shadow: none; }\n";
  o << scope << " button.flat:hover { background-color: " << color(tinted(foreground, 0.08))
    << "; }\n";
  o << scope << " button.flat:active, " << scope
    << " button.flat:checked { background-color: " << color(tinted(foreground, 0.12)) << "; }\n";
  o << scope << " button.flat:disabled { background-color: transparent; }\n";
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
  // The log's "to top" button floats over its lines: a disc of the page's colour under it.
  o << ".vx-scroll-to-top { background-color: " << color(t.scaffoldBackgroundColor)
    << "; border-radius: 50%; box-shadow: 0 1px 3px " << color(tinted(cs.onSurface, 0.35))
    << "; }\n";

  // The worker runner's frame, line and bar in the primary colour; the bar tinted at 28 %.
  UiColor tint = cs.primary;
  tint.alpha = 0.28;
  o << ".vx-worker-runner { border: 1px solid " << color(cs.primary) << "; border-radius: 8px; }\n";
  o << ".vx-worker-runner-line { background-color: " << color(cs.primary)
    << "; min-height: 1px; }\n";
  o << ".vx-worker-runner-bar { background-color: " << color(tint)
    << "; border-radius: 0 0 7px 7px; }\n";
  o << ".vx-worker-runner-bar label.vx-crumbs { color: " << color(cs.onSecondary) << "; }\n";

  flatButtons(o, ".vx-root", cs.onSurface);
  // Scroll bars (the log's) take the page's colours, so a dark page has no light track.
  o << ".vx-root scrollbar { background-color: " << color(tinted(cs.onSurface, 0.05))
    << "; border-color: " << color(tinted(cs.onSurface, 0.12)) << "; }\n";
  o << ".vx-root scrollbar slider { background-color: " << color(tinted(cs.onSurface, 0.35))
    << "; }\n";
  o << ".vx-root scrollbar slider:hover { background-color: " << color(tinted(cs.onSurface, 0.5))
    << "; }\n";
  o << ".vx-root scrollbar slider:active { background-color: " << color(tinted(cs.onSurface, 0.6))
    << "; }\n";
  if (t.iconTheme.color) {
    const UiColor hover = tinted(*t.iconTheme.color, 0.08);
    o << ".vx-root button.vx-icon-button:hover { background-color: " << color(hover) << "; }\n";
    o << ".vx-root button.vx-icon-button:active { background-color: "
      << color(blend(hover, tinted(*t.iconTheme.color, 0.01))) << "; }\n";
  }

  // Bordered inputs (selectors, the dropdown field): line and caption in the primary colour; the
  // widths and radii are the controls' own.
  o << "frame.vx-border-container > border, frame.vx-dropdown-field > border { border-color: "
    << color(cs.primary) << "; }\n";
  o << "frame.vx-dropdown-field.focused > border { border-color: "
    << color(VXThemeDataExtension::inputFocusedColor(t, cs.primary)) << "; }\n";
  o << "frame.vx-border-container > label { color: "
    << color(VXThemeDataExtension::inputCaptionColor(t, cs.primary)) << "; }\n";
  o << "frame.vx-dropdown-field label { color: " << color(cs.onSurface) << "; }\n";

  // Menus (the language menu, the dropdown's card): the popup-menu colour with the text that
  // contrasts most with it.
  const UiColor menu = t.popupMenuTheme.color.value_or(
      VXThemeDataExtension::isLight(t) ? argb(0xFFFFFFFF) : argb(0xFF000000));
  const UiColor onMenu = ColorExtension::mostContrastingBlackOrWhite(menu);
  o << "menu, .menu, .vx-popup-menu { background-color: " << color(menu)
    << "; color: " << color(onMenu) << "; }\n";
  // A menu opened from the app bar sits below the bar in the style tree; its own rule must
  // outweigh the bar's label colour.
  o << "menu menuitem, menu menuitem label, .vx-app-bar menu menuitem label,"
       " .vx-popup-menu label { color: "
    << color(onMenu) << "; }\n";
  o << "menu menuitem:hover { background-color: " << color(blend(menu, tinted(onMenu, 0.08)))
    << "; }\n";
  o << ".vx-popup-menu list, .vx-popup-menu row, .vx-popup-menu scrolledwindow,"
       " .vx-popup-menu viewport { background-color: transparent; }\n";
  o << ".vx-popup-menu row:hover { background-color: " << color(tinted(onMenu, 0.08)) << "; }\n";
  o << ".vx-popup-menu scrollbar { background-color: transparent; border-color: transparent; }\n";
  o << ".vx-popup-menu scrollbar slider { background-color: " << color(tinted(onMenu, 0.4))
    << "; }\n";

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
  // Controls inside the bar take its foreground: hover tints, the picker's arrow.
  if (ab.foregroundColor) {
    flatButtons(o, ".vx-root .vx-app-bar", *ab.foregroundColor);
    o << ".vx-app-bar button { color: " << color(*ab.foregroundColor) << "; }\n";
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
