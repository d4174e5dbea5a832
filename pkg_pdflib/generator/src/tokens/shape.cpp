/*
 * Evaluates a flat list of coordinates and closes a path through them.
 */
#include "pkg_pdflib/generator/tokens/shape.hpp"

namespace pdflib::generator {

void Shape::buildPath(ScriptController& c, ScriptableVariable& variable) {
  std::vector<double> values;
  if (points) {
    for (const Value& item : *points) values.push_back(variable.getDouble(item));
  }
  if (values.size() < 3) return;
  // Completes the last point: 1 2 3 becomes (1, 2) and (3, 0).
  if (values.size() % 2 != 0) values.push_back(0);
  shape_play::closedPath(c, values);
}

}  // namespace pdflib::generator
