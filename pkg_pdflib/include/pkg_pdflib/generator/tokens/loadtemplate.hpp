#pragma once

#include <cstdint>
#include <string>

#include "pkg_pdflib/generator/controller/named_map.hpp"
#include "pkg_pdflib/generator/mixins/player_token.hpp"
#include "pkg_pdflib_tokens/loadtemplate.hpp"

namespace pdflib::generator {

// Opens a PDF whose pages carry Blocks, and reads its Blocks and information entries once.
class Loadtemplate : public PlayerToken<tokens::Loadtemplate> {
 public:
  using PlayerToken::PlayerToken;
  vx::Future<void> onBegin() override;
  std::string _getTemplateFilename();
  // The information entries of an imported document: a value that is no name, text or flag
  // stands as its type.
  NamedMap<std::string> _getInfo(std::int64_t document);

 private:
  // Reads the Blocks through a second opening and stores them with `info`; stores nothing when
  // no document can be begun for that opening.
  void readBlocks(const std::string& path, NamedMap<std::string> info);
};

}  // namespace pdflib::generator
