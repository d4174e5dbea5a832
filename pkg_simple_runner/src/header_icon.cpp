#include "pkg_simple_runner/header_icon.hpp"

#include <cmath>

#include "pkg_core_ui/color_extension.hpp"

namespace {
constexpr int kSize = 40;
}

HeaderIcon::HeaderIcon(std::string title) : color_(ColorExtension::fromText(_split(title))) {
  set_size_request(kSize, kSize);
}

std::string HeaderIcon::_split(const std::string& title) {
  if (auto dash = title.find(" - "); dash != std::string::npos) return title.substr(0, dash);
  return title.substr(0, title.find(' '));
}

bool HeaderIcon::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double r = kSize / 2.0;
  cr->arc(r, r, r - 1, 0, 2 * M_PI);
  cr->set_source_rgb(1, 1, 1);
  cr->fill();
  cr->arc(r, r, r - 3, 0, 2 * M_PI);
  cr->set_source_rgba(color_.red, color_.green, color_.blue, color_.alpha);
  cr->fill();
  // The application mark: a small sheet in the contrasting black or white.
  const vx::UiColor ink = ColorExtension::mostContrastingBlackOrWhite(color_);
  cr->set_source_rgb(ink.red, ink.green, ink.blue);
  cr->set_line_width(2);
  cr->rectangle(r - 6, r - 8, 12, 16);
  cr->stroke();
  return true;
}
