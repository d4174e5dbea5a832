#pragma once

#include "pkg_pdflib/generator/mixins/shape_token.hpp"
#include "pkg_pdflib_tokens/ellipse.hpp"

namespace pdflib::generator {

// An ellipse, painted, or drawn as a clipping path object.
class Ellipse : public ShapeToken<tokens::Ellipse> {
 public:
  using ShapeToken::ShapeToken;

 protected:
  ShapeClip clipKind() const override;
  void buildPath(ScriptController& c, ScriptableVariable& variable) override;
};

}  // namespace pdflib::generator
