#pragma once

#include <optional>
#include <string>

#include "matrix.hpp"
#include "option_list.hpp"

namespace pdf_engine {

// Where an object of a natural size lands when it is fitted at a reference point: the option
// keys boxsize, position, fitmethod, orientate, rotate and scale, shared by images, imported pages
// and graphics.
class FitBox {
 public:
  struct Placement {
    Matrix matrix;  // maps the object's own space (0..width, 0..height) to user space
    bool clip = false;
    double clipWidth = 0, clipHeight = 0;  // the box, clipped in the rotated system at the point
    Matrix boxMatrix;                      // the rotated system at the reference point
    double width = 0, height = 0;          // of the placed object, after orientate and scaling
    double scaleX = 1, scaleY = 1;
  };

  // Reads the fitting keys of `options`; throws EngineError for a malformed value.
  static FitBox from(const OptionList& options);

  Placement place(double x, double y, double width, double height) const;

  double boxWidth = 0, boxHeight = 0;
  double positionX = 0, positionY = 0;  // per cent of the free space, from left and bottom
  std::string fitmethod = "nofit";
  int orientate = 0;  // degrees counter-clockwise: north 0, west 90, south 180, east 270
  double rotate = 0;
  double scaleX = 1, scaleY = 1;
};

}  // namespace pdf_engine
