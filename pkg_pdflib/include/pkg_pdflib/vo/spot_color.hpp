#pragma once

#include <string>

#include "pkg_pdflib/generator/interfaces/i_color.hpp"

namespace pdflib::generator {

// A named spot colour: the document's own (defined by a spot colour token) or one PDFlib knows.
class SpotColor : public IColor {
 public:
  SpotColor(double alpha, double tint, std::string name)
      : alpha_(alpha), tint(tint), name(std::move(name)) {}

  double alpha() const override { return alpha_; }
  void setColor(ScriptController& controller, const std::string& fstype) const override;
  std::string toPdflibColor(ScriptController& controller) const override;
  std::string toString() const override;

 private:
  double alpha_;

 public:
  const double tint;
  const std::string name;
};

}  // namespace pdflib::generator
