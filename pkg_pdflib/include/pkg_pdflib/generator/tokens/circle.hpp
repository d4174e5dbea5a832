#pragma once

#include "pkg_pdflib/generator/mixins/shape_token.hpp"
#include "pkg_pdflib_tokens/circle.hpp"

namespace pdflib::generator {

// A circle, painted or made the clipping path.
class Circle : public ShapeToken<tokens::Circle> {
 public:
  using ShapeToken::ShapeToken;

 protected:
  ShapeClip clipKind() const override;
  void buildPath(ScriptController& c, ScriptableVariable& variable) override;
};

}  // namespace pdflib::generator
