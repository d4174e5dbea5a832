#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/svg.hpp"

namespace pdflib::generator {

// Places an SVG graphic in a box, framed by its first border.
class Svg : public PlayerToken<tokens::Svg> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
  vx::Future<void> onEnd() override;
};

}  // namespace pdflib::generator
