#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/graphicsstate.hpp"

namespace pdflib::generator {

// Applies a named graphics state to the enclosing level (not restored).
class Graphicsstate : public PlayerToken<tokens::Graphicsstate> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
};

}  // namespace pdflib::generator
