#pragma once

#include "pkg_pdflib/generator/mixins/shape_token.hpp"
#include "pkg_pdflib_tokens/shape.hpp"

namespace pdflib::generator {

// A closed path through a list of scriptable coordinates.
class Shape : public ShapeToken<tokens::Shape> {
 public:
  using ShapeToken::ShapeToken;

 protected:
  void buildPath(ScriptController& c, ScriptableVariable& variable) override;
};

}  // namespace pdflib::generator
