#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/templatetext.hpp"

namespace pdflib::generator {

// Puts the text of its CDATA children into a template's Block: by the Block's own filling,
// or as a textflow fitted into the Block's rectangle.
class Templatetext : public PlayerToken<tokens::Templatetext> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
  vx::Future<void> onEnd() override;
};

}  // namespace pdflib::generator
