#pragma once

namespace vx {

// The toolkit's colour as plain values: sRGB fractions 0..1 for alpha, red, green and blue.
// ui_color_gdk.hpp converts it to and from GdkRGBA.
struct UiColor {
  double alpha = 0;
  double red = 0;
  double green = 0;
  double blue = 0;

  bool operator==(const UiColor& other) const = default;
};

}  // namespace vx
