#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/layers.hpp"

namespace pdflib::generator {

// Groups resource definitions; plays only its children.
class Layers : public PlayerToken<tokens::Layers> {
 public:
  using PlayerToken::PlayerToken;
};

}  // namespace pdflib::generator
