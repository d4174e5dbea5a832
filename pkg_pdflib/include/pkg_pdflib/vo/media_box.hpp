#pragma once

#include <pkg_pdflib/vo/box_placement.hpp>
#include <string_view>

namespace pdflib {

// The media box of a page.
class MediaBox : public BoxPlacement {
 public:
  MediaBox() : MediaBox(0, 0, 0, 0) {}
  MediaBox(double x, double y, double width, double height)
      : BoxPlacement(Kind::media, x, y, width, height) {}

  // A box text "{x0 y0 x1 y1}" (braces optional, single blanks between the numbers): the box at
  // (x0, y0) of size (x1 - x0, y1 - y0). Fewer than four elements: vx::RangeError; an element
  // that is no decimal number (an empty one from a doubled blank included): vx::FormatException.
  static MediaBox fromString(std::string_view text);
};

}  // namespace pdflib
