/*
 * Shows the application icon on a coloured disc with a white ring. The disc's colour is computed
 * from the leading part of the title, and the icon is black or white, whichever contrasts more.
 */
#include "pkg_simple_runner/header_icon.hpp"

#include <cmath>

#include "pkg_core_ui/color_extension.hpp"
#include "pkg_icons/vx_icon.hpp"

namespace {
constexpr int kSize = 40;
constexpr double kRing = 2;
}  // namespace

HeaderIcon::HeaderIcon(std::string title)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL), color_(ColorExtension::fromText(_split(title))) {
  set_size_request(kSize, kSize);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  icon_ = Gtk::manage(
      new VXIcon(VXContext(), VXIcons::application,
                 {.color = ColorExtension::mostContrastingBlackOrWhite(color_), .size = 24}));
  pack_start(*icon_, Gtk::PACK_EXPAND_WIDGET);
  icon_->show();
}

// "Red Fox - Main" gives "Red Fox", "Red Fox" gives "Red", and a single word stays whole.
std::string HeaderIcon::_split(const std::string& title) {
  if (auto dash = title.find(" - "); dash != std::string::npos) return title.substr(0, dash);
  return title.substr(0, title.find(' '));
}

bool HeaderIcon::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double r = kSize / 2.0;
  cr->arc(r, r, r, 0, 2 * M_PI);
  cr->set_source_rgb(1, 1, 1);
  cr->fill();
  // Radius 18 over the white disc of radius 20 leaves the ring 2 units wide.
  cr->arc(r, r, r - kRing, 0, 2 * M_PI);
  cr->set_source_rgba(color_.red, color_.green, color_.blue, color_.alpha);
  cr->fill();
  // Last, so that the icon is painted over the disc.
  return Gtk::Box::on_draw(cr);
}
