#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/translate.hpp"

namespace pdflib::generator {

// Moves the origin of the enclosing level.
class Translate : public PlayerToken<tokens::Translate> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
};

}  // namespace pdflib::generator
