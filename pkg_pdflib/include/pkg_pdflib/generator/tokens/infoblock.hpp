#pragma once

#include <cstdint>

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/infoblock.hpp"

namespace pdflib::generator {

// Defines a text Block for information on the current page.
class Infoblock : public PlayerToken<tokens::Infoblock> {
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
