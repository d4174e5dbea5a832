#include "pkg_icons/vx_icon.hpp"

#include "pkg_icons/vx_glyph_icon.hpp"
#include "pkg_icons/vx_icon_tables.hpp"
#include "pkg_icons/vx_svg_icon.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_themes/theme.hpp"

namespace {
// The line width every icon of the kit is drawn with.
constexpr double kStrokeWidth = 1.6;
}  // namespace

VXIcon::VXIcon(const VXContext& context, VXIcons icon, VXIconOptions options)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL), icon_(icon) {
  auto ambient = VXProvider::maybeOf<vx::IconThemeData>(context);
  size_ = options.size.value_or(ambient && ambient->size ? *ambient->size : 24.0);
  // Without a colour of its own the theme sheet's icon colour applies (vx-icon), so a switch to
  // the dark theme recolours it; an explicitly provided ambient colour is taken at build.
  std::optional<vx::UiColor> color = options.color;
  if (!color && ambient) color = ambient->color;
  if (const VXLucideIconsSvg* drawing = VXIconTables::drawing(icon)) {
    content_ = Gtk::manage(new VXSvgIcon(context, *drawing, color, size_, kStrokeWidth));
  } else {
    content_ = Gtk::manage(new VXGlyphIcon(iconData(icon), color, size_));
  }
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  pack_start(*content_, Gtk::PACK_SHRINK);
  content_->show();
}

const VXIconGlyph& VXIcon::iconData(VXIcons icon) { return VXIconTables::glyph(icon); }
