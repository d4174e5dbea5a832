#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/rotate.hpp"

namespace pdflib::generator {

// Turns the coordinate system of the enclosing level.
class Rotate : public PlayerToken<tokens::Rotate> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
};

}  // namespace pdflib::generator
