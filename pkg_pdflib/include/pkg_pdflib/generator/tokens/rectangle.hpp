#pragma once

#include "pkg_pdflib/generator/mixins/shape_token.hpp"
#include "pkg_pdflib_tokens/rectangle.hpp"

namespace pdflib::generator {

// A rectangle with square or rounded corners, painted or made the clipping path.
class Rectangle : public ShapeToken<tokens::Rectangle> {
 public:
  using ShapeToken::ShapeToken;

 protected:
  ShapeClip clipKind() const override;
  void buildPath(ScriptController& c, ScriptableVariable& variable) override;
};

}  // namespace pdflib::generator
