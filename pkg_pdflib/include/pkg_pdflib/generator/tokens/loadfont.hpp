#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/loadfont.hpp"

namespace pdflib::generator {

// Loads a font under its name; a missing font file is reported and skipped.
class Loadfont : public PlayerToken<tokens::Loadfont> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
  std::string _getFontFilename();
};

}  // namespace pdflib::generator
