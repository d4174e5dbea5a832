#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/scale.hpp"

namespace pdflib::generator {

// Scales the coordinate system of the enclosing level.
class Scale : public PlayerToken<tokens::Scale> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
};

}  // namespace pdflib::generator
