#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/border.hpp"

namespace pdflib::generator {

// Draws four side lines and an optional fill inside its parent's box, in a saved state.
class Border : public PlayerToken<tokens::Border> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
  vx::Future<void> onEnd() override;
};

}  // namespace pdflib::generator
