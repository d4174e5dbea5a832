#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/templatepage.hpp"

namespace pdflib::generator {

// Places the template page of the Page above it once more at this point of its content.
class Templatepage : public PlayerToken<tokens::Templatepage> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
};

}  // namespace pdflib::generator
