#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/fonts.hpp"

namespace pdflib::generator {

// Groups resource definitions; plays only its children.
class Fonts : public PlayerToken<tokens::Fonts> {
 public:
  using PlayerToken::PlayerToken;
};

}  // namespace pdflib::generator
