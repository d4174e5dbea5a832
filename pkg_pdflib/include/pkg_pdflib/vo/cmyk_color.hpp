#pragma once

#include <string>

#include "pkg_pdflib/generator/interfaces/i_color.hpp"

namespace pdflib::generator {

// A CMYK colour of the generator; components as given (PDF expects 0..1), rounded.
class CmykColor : public IColor {
 public:
  CmykColor(double alpha, double tint, double c, double m, double y, double k)
      : alpha_(alpha), tint(tint), c(c), m(m), y(y), k(k) {}

  double alpha() const override { return alpha_; }
  void setColor(ScriptController& controller, const std::string& fstype) const override;
  std::string toPdflibColor(ScriptController& controller) const override;
  std::string toString() const override;

 private:
  double alpha_;

 public:
  const double tint;  // kept, not used by a CMYK colour
  const double c;
  const double m;
  const double y;
  const double k;
};

}  // namespace pdflib::generator
