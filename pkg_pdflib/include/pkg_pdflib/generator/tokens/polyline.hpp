#pragma once

#include "pkg_pdflib/generator/mixins/shape_token.hpp"
#include "pkg_pdflib_tokens/polyline.hpp"

namespace pdflib::generator {

// A path through the points of a coordinate text; closed like a polygon.
class Polyline : public ShapeToken<tokens::Polyline> {
 public:
  using ShapeToken::ShapeToken;

 protected:
  void buildPath(ScriptController& c, ScriptableVariable& variable) override;
};

}  // namespace pdflib::generator
