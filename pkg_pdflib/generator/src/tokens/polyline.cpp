#include "pkg_pdflib/generator/tokens/polyline.hpp"

namespace pdflib::generator {

// Closed exactly as a polygon is.
void Polyline::buildPath(ScriptController& c, ScriptableVariable& variable) {
  shape_play::closedPath(c, shape_play::pointValues(points, variable));
}

}  // namespace pdflib::generator
