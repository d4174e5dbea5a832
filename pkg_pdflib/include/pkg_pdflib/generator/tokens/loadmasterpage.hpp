#pragma once

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/loadmasterpage.hpp"

namespace pdflib::generator {

// Opens a PDF whose pages the document's pages place under themselves.
class Loadmasterpage : public PlayerToken<tokens::Loadmasterpage> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
  std::string _getMasterFilename();
};

}  // namespace pdflib::generator
