#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/layer.hpp"

namespace pdflib::generator {

// Draws its children into a named layer.
class Layer : public PlayerToken<tokens::Layer> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
  vx::Future<void> onEnd() override;
};

}  // namespace pdflib::generator
