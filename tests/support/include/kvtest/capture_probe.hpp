#pragma once

// Reading a capture the way a person reads the screen: how well text stands out from what lies
// behind it, and what text OCR finds in it. Header-only: only GUI tests, which link gtkmm,
// include it.

#include <gtkmm.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "kvtest/command_output.hpp"
#include "kvtest/x_input.hpp"

namespace kvtest {

// Relative luminance of a 0xRRGGBB colour (sRGB).
inline double luminance(unsigned rgb) {
  auto channel = [](unsigned v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) +
         0.0722 * channel(rgb & 0xFF);
}

// The contrast ratio of two colours, 1 (none) to 21 (black on white).
inline double contrastRatio(unsigned a, unsigned b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Ink {
  unsigned background = 0;  // the commonest colour of the area
  unsigned ink = 0;         // the colour that stands out most from it
  double contrast() const { return contrastRatio(background, ink); }
};

// The background and the strongest ink inside a rectangle of a capture.
inline Ink inkIn(const Glib::RefPtr<Gdk::Pixbuf>& image, int x, int y, int width, int height) {
  std::map<unsigned, int> counts;
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(image->get_width(), x + width),
            y1 = std::min(image->get_height(), y + height);
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) ++counts[pixelOf(image, px, py)];
  }
  Ink found;
  int most = -1;
  for (const auto& [colour, n] : counts) {
    if (n > most) most = n, found.background = colour;
  }
  double best = 0;
  for (const auto& [colour, n] : counts) {
    if (const double c = contrastRatio(colour, found.background); c > best)
      best = c, found.ink = colour;
  }
  found.ink = best == 0 ? found.background : found.ink;
  return found;
}

// The same for a widget, in a capture of its window.
inline Ink inkOf(const Glib::RefPtr<Gdk::Pixbuf>& image, Gtk::Widget& widget) {
  int x = 0, y = 0;
  widget.translate_coordinates(*widget.get_toplevel(), 0, 0, x, y);
  return inkIn(image, x, y, widget.get_allocated_width(), widget.get_allocated_height());
}

// The text tesseract reads in an image, enlarged three times first (small UI text reads poorly
// at its own size), as scattered words (a flag beside a name spoils reading it as a block). The
// image is kept at `keep`.
inline std::string ocr(const Glib::RefPtr<Gdk::Pixbuf>& image, const std::filesystem::path& keep) {
  image->scale_simple(image->get_width() * 3, image->get_height() * 3, Gdk::INTERP_BILINEAR)
      ->save(keep.string(), "png");
  return commandOutput("tesseract '" + keep.string() + "' stdout --psm 11");
}

}  // namespace kvtest
