#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/skew.hpp"

namespace pdflib::generator {

// Skews the coordinate system of the enclosing level.
class Skew : public PlayerToken<tokens::Skew> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
};

}  // namespace pdflib::generator
