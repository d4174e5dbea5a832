/*
 * Token that acts only when it begins, inheriting child playing and an empty end.
 */
#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/makelayer.hpp"

namespace pdflib::generator {

// Defines a named layer.
class Makelayer : public PlayerToken<tokens::Makelayer> {
 public:
  using PlayerToken::PlayerToken;
  // Runs before the children are read; a failure here stops the play.
  vx::Future<void> onBegin() override;
};

}  // namespace pdflib::generator
