/*
 * Assembles the look of an outlined input from one base colour and the theme, which derives the
 * focused border and caption colours from it.
 */
#include "pkg_widgets/vx_rounded_border_input_decoration.hpp"

#include "pkg_themes/theme.hpp"

VXInputDecoration VXRoundedBorderInputDecoration(const vx::UiColor& color, const VXContext& context,
                                                 const std::string& caption,
                                                 std::optional<vx::EdgeInsets> contentPadding) {
  const vx::ThemeData& theme = vx::Theme::of(context);
  VXInputDecoration d;
  d.enabledBorder = VXRoundedBorderInput(color);
  d.border = VXRoundedBorderInput(vx::VXThemeDataExtension::inputFocusedColor(theme, color));
  d.labelText = caption;
  if (const auto& floating = theme.inputDecorationTheme.floatingLabelStyle) {
    d.labelStyle = *floating;
  } else {
    d.labelStyle.fontSize = 14;
  }
  // This must follow the choice of style above, since copying the theme's floating label style
  // would otherwise replace the caption colour.
  d.labelStyle.color = vx::VXThemeDataExtension::inputCaptionColor(theme, color);
  d.contentPadding = contentPadding;
  return d;
}
