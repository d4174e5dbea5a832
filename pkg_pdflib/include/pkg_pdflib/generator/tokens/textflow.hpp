#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/textflow.hpp"

namespace pdflib::generator {

// Fits its text into the box between its corners, in a coordinate system moved to the lower
// left corner and rotated; restores the graphics state at its end.
class Textflow : public PlayerToken<tokens::Textflow> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
  vx::Future<void> onEnd() override;

 private:
  void begin();
};

}  // namespace pdflib::generator
