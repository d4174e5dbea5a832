#pragma once

#include "pkg_pdflib/generator/mixins/shape_token.hpp"
#include "pkg_pdflib_tokens/path.hpp"

namespace pdflib::generator {

// A path in SVG path notation, drawn as a closed path object.
class Path : public ShapeToken<tokens::Path> {
 public:
  using ShapeToken::ShapeToken;

 protected:
  void buildPath(ScriptController& c, ScriptableVariable& variable) override;
};

}  // namespace pdflib::generator
