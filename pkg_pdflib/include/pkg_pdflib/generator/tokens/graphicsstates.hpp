#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/graphicsstates.hpp"

namespace pdflib::generator {

// Groups resource definitions; plays only its children.
class Graphicsstates : public PlayerToken<tokens::Graphicsstates> {
 public:
  using PlayerToken::PlayerToken;
};

}  // namespace pdflib::generator
