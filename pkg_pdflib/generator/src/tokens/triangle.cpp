/*
 * Evaluates three corners into a flat list of x and y pairs, which shape_play::closedPath takes in
 * that order.
 */
#include "pkg_pdflib/generator/tokens/triangle.hpp"

namespace pdflib::generator {

void Triangle::buildPath(ScriptController& c, ScriptableVariable& variable) {
  std::vector<double> corners;
  for (const Value* field : {&x, &y, &x2, &y2, &x3, &y3})
    corners.push_back(variable.getDouble(*field));
  shape_play::closedPath(c, corners);
}

}  // namespace pdflib::generator
