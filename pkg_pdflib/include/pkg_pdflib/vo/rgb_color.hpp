#pragma once

#include <string>

#include "pkg_pdflib/generator/interfaces/i_color.hpp"

namespace pdflib::generator {

// An RGB colour of the generator; components 0..1, already rounded to six decimals.
class RgbColor : public IColor {
 public:
  RgbColor(double alpha, double tint, double r, double g, double b)
      : alpha_(alpha), tint(tint), r(r), g(g), b(b) {}

  double alpha() const override { return alpha_; }
  void setColor(ScriptController& controller, const std::string& fstype) const override;
  std::string toPdflibColor(ScriptController& controller) const override;
  std::string toString() const override;

 private:
  double alpha_;

 public:
  const double tint;  // kept, not used by an RGB colour
  const double r;
  const double g;
  const double b;
};

}  // namespace pdflib::generator
