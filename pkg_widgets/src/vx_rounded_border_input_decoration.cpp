#include "pkg_widgets/vx_rounded_border_input_decoration.hpp"

#include "pkg_themes/argb.hpp"
#include "pkg_themes/theme.hpp"

VXInputDecoration VXRoundedBorderInputDecoration(const vx::UiColor& color, const VXContext& context,
                                                 const std::string& caption,
                                                 std::optional<vx::EdgeInsets> contentPadding) {
  const vx::ThemeData& theme = vx::Theme::of(context);
  const bool dark = !vx::VXThemeDataExtension::isLight(theme);
  VXInputDecoration d;
  d.enabledBorder = VXRoundedBorderInput(color);
  d.border = VXRoundedBorderInput(dark ? vx::argb(0xFFFAFAFA) : color);
  d.labelText = caption;
  if (const auto& floating = theme.inputDecorationTheme.floatingLabelStyle) {
    d.labelStyle = *floating;
    d.labelStyle.color = color;
  } else {
    d.labelStyle.color = dark ? vx::argb(0xFFDCDCDC) : color;
    d.labelStyle.fontSize = 14;
  }
  d.contentPadding = contentPadding;
  return d;
}
