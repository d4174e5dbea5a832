#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/makespotcolor.hpp"

namespace pdflib::generator {

// Defines a spot colour from CMYK values or as a tint of another spot colour.
class Makespotcolor : public PlayerToken<tokens::Makespotcolor> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
};

}  // namespace pdflib::generator
