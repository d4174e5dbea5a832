#pragma once

#include "pkg_pdflib/generator/mixins/shape_token.hpp"
#include "pkg_pdflib_tokens/strokefillcontext.hpp"

namespace pdflib::generator {

// Groups shapes: their paths add up and are painted once, with its own paint, when it ends.
class Strokefillcontext : public GraphicsPlayerToken<tokens::Strokefillcontext> {
 public:
  using GraphicsPlayerToken::GraphicsPlayerToken;
  vx::Future<void> onBegin() override;
  vx::Future<void> onEnd() override;
};

}  // namespace pdflib::generator
