#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/masterpages.hpp"

namespace pdflib::generator {

// Groups resource definitions; plays only its children.
class Masterpages : public PlayerToken<tokens::Masterpages> {
 public:
  using PlayerToken::PlayerToken;
};

}  // namespace pdflib::generator
