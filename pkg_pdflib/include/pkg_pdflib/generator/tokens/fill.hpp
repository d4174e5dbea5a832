#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/fill.hpp"

namespace pdflib::generator {

// Sets the fill colour and opacity and marks its graphics parent (or grandparent) for filling.
class Fill : public PlayerToken<tokens::Fill> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
};

}  // namespace pdflib::generator
