#pragma once

#include <cstdint>

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/imageblock.hpp"

namespace pdflib::generator {

// Defines an image Block on the current page.
class Imageblock : public PlayerToken<tokens::Imageblock> {
 public:
  using PlayerToken::PlayerToken;
  // Builds the Block definition.
  vx::Future<void> onBegin() override;
  // Enters it in the page's container of Blocks.
  vx::Future<void> onEnd() override;

  // The Block definition's container; -1 until the token has begun.
  std::int64_t handle = -1;
};

}  // namespace pdflib::generator
