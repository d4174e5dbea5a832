#pragma once

#include "pkg_pdflib/generator/mixins/shape_token.hpp"
#include "pkg_pdflib_tokens/polygon.hpp"

namespace pdflib::generator {

// A closed path through the points of a coordinate text.
class Polygon : public ShapeToken<tokens::Polygon> {
 public:
  using ShapeToken::ShapeToken;

 protected:
  void buildPath(ScriptController& c, ScriptableVariable& variable) override;
};

}  // namespace pdflib::generator
