#pragma once

#include <cstdint>
#include <string>

#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/mergepdf.hpp"

namespace pdflib::generator {

// Copies pages of an existing PDF, each onto a page of its own, and plays its children on
// every one of them (and nowhere else).
class Mergepdf : public PlayerToken<tokens::Mergepdf> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
  std::string _getMergeFilename();
  // Copies the Text annotation at `index` of the source page's annotation array `annots`.
  void _doCopyTextAnnotation(std::int64_t document, const std::string& annots, std::int64_t index);

 private:
  struct Merge;
  vx::Future<void> mergeFrom(std::shared_ptr<Merge> merge);
};

}  // namespace pdflib::generator
