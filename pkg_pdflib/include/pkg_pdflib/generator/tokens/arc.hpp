#pragma once

#include "pkg_pdflib/generator/mixins/shape_token.hpp"
#include "pkg_pdflib_tokens/arc.hpp"

namespace pdflib::generator {

// An arc around a centre, closed to a pie slice on request.
class Arc : public ShapeToken<tokens::Arc> {
 public:
  using ShapeToken::ShapeToken;

 protected:
  void buildPath(ScriptController& c, ScriptableVariable& variable) override;
};

}  // namespace pdflib::generator
