#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/pdf.hpp"

namespace pdflib::generator {

// Places one page of an existing PDF file in a box.
class Pdf : public PlayerToken<tokens::Pdf> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
  vx::Future<void> onEnd() override;
};

}  // namespace pdflib::generator
