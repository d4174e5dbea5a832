#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/cdata.hpp"

namespace pdflib::generator {

// A piece of text; its parent reads it, it draws nothing itself.
class Cdata : public PlayerToken<tokens::Cdata> {
 public:
  using PlayerToken::PlayerToken;
};

}  // namespace pdflib::generator
