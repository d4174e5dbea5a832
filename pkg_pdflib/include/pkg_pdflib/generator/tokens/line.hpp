#pragma once

#include "pkg_pdflib/generator/mixins/shape_token.hpp"
#include "pkg_pdflib_tokens/line.hpp"

namespace pdflib::generator {

// A straight line, never closed.
class Line : public ShapeToken<tokens::Line> {
 public:
  using ShapeToken::ShapeToken;

 protected:
  void buildPath(ScriptController& c, ScriptableVariable& variable) override;
};

}  // namespace pdflib::generator
