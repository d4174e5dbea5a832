/*
 * Evaluates the token's points and passes them on as a closed path.
 */
#include "pkg_pdflib/generator/tokens/polygon.hpp"

namespace pdflib::generator {

void Polygon::buildPath(ScriptController& c, ScriptableVariable& variable) {
  shape_play::closedPath(c, shape_play::pointValues(points, variable));
}

}  // namespace pdflib::generator
