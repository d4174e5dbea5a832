#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/templateimage.hpp"

namespace pdflib::generator {

// Fills an image Block of the page's template with an image.
class Templateimage : public PlayerToken<tokens::Templateimage> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
  vx::Future<void> onEnd() override;
  std::string _getImageFilename();
};

}  // namespace pdflib::generator
