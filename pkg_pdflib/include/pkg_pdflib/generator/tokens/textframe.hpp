#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/textframe.hpp"

namespace pdflib::generator {

// Fits its text into a frame at (x, y) less its indents and its border's thicknesses; its Border
// child draws around the frame; restores the graphics state at its end.
class Textframe : public PlayerToken<tokens::Textframe> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
  vx::Future<void> onEnd() override;

 private:
  void begin();
};

}  // namespace pdflib::generator
