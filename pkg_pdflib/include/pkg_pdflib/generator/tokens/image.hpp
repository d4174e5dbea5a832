#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/image.hpp"

namespace pdflib::generator {

// Places a raster image in a box, framed by its first border.
class Image : public PlayerToken<tokens::Image> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
  vx::Future<void> onEnd() override;
};

}  // namespace pdflib::generator
