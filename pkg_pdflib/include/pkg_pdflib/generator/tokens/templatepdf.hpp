#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/templatepdf.hpp"

namespace pdflib::generator {

// Fills a Block of the page's template with a page of another PDF.
class Templatepdf : public PlayerToken<tokens::Templatepdf> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
  vx::Future<void> onEnd() override;
  std::string _getPdfFilename();
};

}  // namespace pdflib::generator
