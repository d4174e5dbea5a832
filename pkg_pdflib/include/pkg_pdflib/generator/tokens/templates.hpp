#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/templates.hpp"

namespace pdflib::generator {

// Groups resource definitions; plays only its children.
class Templates : public PlayerToken<tokens::Templates> {
 public:
  using PlayerToken::PlayerToken;
};

}  // namespace pdflib::generator
