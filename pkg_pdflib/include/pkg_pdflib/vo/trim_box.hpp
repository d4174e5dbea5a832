#pragma once

#include <pkg_pdflib/vo/box_placement.hpp>

namespace pdflib {

// The trim box of a page.
class TrimBox : public BoxPlacement {
 public:
  TrimBox(double x, double y, double width, double height)
      : BoxPlacement(Kind::trim, x, y, width, height) {}
};

}  // namespace pdflib
