#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/colors.hpp"

namespace pdflib::generator {

// Groups resource definitions; plays only its children.
class Colors : public PlayerToken<tokens::Colors> {
 public:
  using PlayerToken::PlayerToken;
};

}  // namespace pdflib::generator
