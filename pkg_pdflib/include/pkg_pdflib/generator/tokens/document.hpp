#pragma once

#include <string>

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/document.hpp"

namespace pdflib::generator {

// One output PDF, written under its intermediate name and moved onto its final name at the end.
class Document : public PlayerToken<tokens::Document> {
 public:
  using PlayerToken::PlayerToken;

  vx::Future<void> onBegin() override;
  vx::Future<void> onEnd() override;

  std::string _getDocumentFilename();
  std::string _getIntermediateFilename();
  std::string _applyBasePath(const std::string& name);
  std::string _getTempDirname();
};

}  // namespace pdflib::generator
