#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/stylesheet.hpp"

namespace pdflib::generator {

// Makes its text the stylesheet of the document's later text tokens.
class Stylesheet : public PlayerToken<tokens::Stylesheet> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
};

}  // namespace pdflib::generator
