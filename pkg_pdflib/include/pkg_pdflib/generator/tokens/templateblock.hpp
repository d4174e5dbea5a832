#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/templateblock.hpp"

namespace pdflib::generator {

// Fills the Block of the page's template found under a field name with a page of a PDF.
class Templateblock : public PlayerToken<tokens::Templateblock> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
  std::string _getTemplateFilename();
};

}  // namespace pdflib::generator
