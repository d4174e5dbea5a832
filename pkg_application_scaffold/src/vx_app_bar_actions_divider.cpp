#include "pkg_application_scaffold/vx_app_bar_actions_divider.hpp"

#include "pkg_application_scaffold/vx_app_bar.hpp"
#include "pkg_core_ui/color_extension.hpp"

VXAppBarActionsDivider::VXAppBarActionsDivider(std::optional<vx::UiColor> themeDividerColor,
                                               bool dark)
    : color_(lineColor(themeDividerColor, dark)) {
  // As tall as the bar: the bar centres its actions, and a divider of no height of its own would
  // get none and draw nothing.
  set_size_request(20, VXAppBar::kPreferredHeight);
}

vx::UiColor VXAppBarActionsDivider::lineColor(std::optional<vx::UiColor> themeDividerColor,
                                              bool dark) {
  const vx::UiColor color = themeDividerColor.value_or(ColorExtension::fromHex("64BDBDBD"));
  return dark ? ColorExtension::mostContrastingBlackOrWhite(color) : color;
}

bool VXAppBarActionsDivider::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double height = get_allocated_height();
  if (height <= 20) return true;
  const double x = get_allocated_width() / 2.0;
  cr->set_source_rgba(color_.red, color_.green, color_.blue, color_.alpha);
  cr->rectangle(x - 0.5, 10, 1, height - 20);
  cr->fill();
  return true;
}
