#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/makegraphicsstate.hpp"

namespace pdflib::generator {

// Defines a named graphics state.
class Makegraphicsstate : public PlayerToken<tokens::Makegraphicsstate> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
};

}  // namespace pdflib::generator
